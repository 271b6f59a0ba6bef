/*
 * Runs a Python script in a child process to open the workbook with openpyxl and print its first
 * sheet as one JSON object, then turns that JSON into an XlsxSheet. The keys and the one-letter
 * cell types are the contract between the two halves, so a change in the script needs the same
 * change in ReadXlsx. A failure of the child or of the parsing returns early with error set and
 * the rest empty.
 */
#include "XlsxRead.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace ovintra::test {

namespace {

// The order of the type tests matters: in Python bool is a subclass of int and datetime a subclass
// of date. Tested later, True would come out as "n", and 5 March 2024 as 2024-03-05T00:00:00
// instead of 2024-03-05.
const char kScript[] = R"PY(
import json, sys, datetime
from openpyxl import load_workbook
from openpyxl.utils import get_column_letter
wb = load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if v is None:
            cells.append({"t": "", "v": "", "f": c.number_format})
        elif isinstance(v, bool):
            cells.append({"t": "b", "v": "true" if v else "false", "f": c.number_format})
        elif isinstance(v, datetime.datetime):
            cells.append({"t": "d", "v": v.date().isoformat(), "f": c.number_format})
        elif isinstance(v, datetime.date):
            cells.append({"t": "d", "v": v.isoformat(), "f": c.number_format})
        elif isinstance(v, (int, float)):
            cells.append({"t": "n", "v": repr(v), "f": c.number_format})
        else:
            cells.append({"t": "s", "v": str(v), "f": c.number_format})
    rows.append(cells)
widths = []
first = rows[0] if rows else []
for i in range(1, len(first) + 1):
    d = ws.column_dimensions.get(get_column_letter(i))
    widths.append(d.width if d is not None and d.width else 0)
bold = bool(first) and all(c.font is not None and c.font.b for c in ws[1])
print(json.dumps({"sheets": wb.sheetnames, "rows": rows, "widths": widths,
                  "freeze": ws.freeze_panes or "", "bold": bold}))
)PY";

}  // namespace

XlsxSheet ReadXlsx(const QString& fileName) {
    XlsxSheet sheet;
    QProcess python;
    // The distribution's interpreter, which its python3-openpyxl package installs for.
    const QString interpreter =
        QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : "python3";
    python.start(interpreter, {QStringLiteral("-c"), QString::fromUtf8(kScript), fileName});
    // False after 60 seconds or when the interpreter did not start; a Python exception, such as
    // openpyxl not being installed, gives exit code 1 with its traceback on stderr.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        sheet.error =
            QStringLiteral("openpyxl: ") + QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return sheet;
    }
    QJsonParseError parseError;
    // json.dumps escapes non-ASCII characters, so the output does not depend on the child's
    // locale.
    const QJsonDocument json = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        sheet.error = parseError.errorString();
        return sheet;
    }
    const QJsonObject root = json.object();
    for (const QJsonValue& name : root["sheets"].toArray()) sheet.sheetNames << name.toString();
    for (const QJsonValue& row : root["rows"].toArray()) {
        std::vector<XlsxCell> cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonObject c = cell.toObject();
            cells.push_back({c["t"].toString(), c["v"].toString(), c["f"].toString()});
        }
        sheet.rows.push_back(std::move(cells));
    }
    for (const QJsonValue& width : root["widths"].toArray()) sheet.widths.push_back(width.toDouble());
    sheet.freezePanes = root["freeze"].toString();
    sheet.titlesBold = root["bold"].toBool();
    return sheet;
}

}  // namespace ovintra::test
