/*
 * Turns the change history into CSV on the command's output. The dates go into the query first, so
 * a bad one is refused before the database is opened; an employee's code can only be turned into
 * an id once the connection exists, so that filter is added last. The entries found are then
 * matched with a map from employee ids to codes. The text is complete before any of it is printed,
 * so a failed read leaves no partial CSV.
 */
#include "HistoryReport.h"

#include "CommandLine.h"
#include "host/CsvField.h"
#include "hresources/changes/ChangeHistory.h"
#include "hresources/changes/EmployeeRestore.h"

#include <map>

namespace ovintra::admin {

namespace {

using hresources::TColumnChange;
using hresources::THistoryEntry;
using hresources::TValueForm;

const QString kCommand = QStringLiteral("report");

// Texts from the database go through CsvField with the same comma that Csv joins by; the two must
// be changed together.
QString Field(const QString& value) { return host::CsvField(value, u',', host::TCsvReader::Program); }

QString FormName(TValueForm form) {
    switch (form) {
    case TValueForm::Secret: return QStringLiteral("secret");
    case TValueForm::Size: return QStringLiteral("size");
    case TValueForm::Text: break;
    }
    return QStringLiteral("text");
}

// The codes of the employees the entries belong to: as they are now, or as they were when deleted.
std::map<std::int64_t, QString> EmployeeCodes(db::TZConnection& conn) {
    // Deleted employees go in first, so an id that is also in the employee table ends up with its
    // present code, as the second loop overwrites the entry.
    std::map<std::int64_t, QString> codes;
    for (const hresources::TDeletedEmployee& e : hresources::ReadDeletedEmployees(conn)) codes[e.id] = e.code;
    auto cursor = conn.OpenCursor(QStringLiteral("SELECT employeeid, code FROM employee"));
    while (cursor->Next()) {
        const std::string_view code = cursor->Text(1);
        codes[cursor->Int64(0)] = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    }
    return codes;
}

// The employee with that code now, else the latest deleted one that had it; 0 when none.
std::int64_t EmployeeIdOf(db::TZConnection& conn, const QString& code) {
    auto cursor =
        conn.OpenCursor(QStringLiteral("SELECT employeeid FROM employee WHERE code = :code ORDER BY employeeid"),
                        {{QStringLiteral("code"), code}});
    if (cursor->Next()) return cursor->Int64(0);
    const auto deleted = hresources::FindDeletedEmployee(conn, code);
    return deleted ? deleted->id : 0;
}

// Builds 13 columns: nine that describe the entry, then column, old, new and form. An entry that
// changed two columns gives two lines with the same first nine values. The header line and the
// order of the fields in `head` must be kept alike.
QString Csv(const std::vector<THistoryEntry>& entries, const std::map<std::int64_t, QString>& codes) {
    QString csv = QStringLiteral(
        "changelogid,changeset,changedat,username,employeeid,code,table,rowkey,kind,column,old,new,form\n");
    for (const THistoryEntry& e : entries) {
        const auto code = codes.find(e.employeeId);
        // An employeeId of 0 is written as an empty field, and so is a code that the map does not
        // hold.
        const QString head = QStringList{QString::number(e.id),
                                         QString::number(e.changeset),
                                         e.changedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                         Field(e.userName),
                                         e.employeeId ? QString::number(e.employeeId) : QString(),
                                         code == codes.end() ? QString() : Field(code->second),
                                         Field(e.table),
                                         QString::number(e.rowKey),
                                         QString(hresources::ChangeKindCode(e.kind))}
                                 .join(u',');
        std::vector<TColumnChange> changes = e.changes;
        // One blank change keeps an entry without column changes in the report; without it the
        // loop would write no line.
        if (changes.empty()) changes.push_back({});
        // A missing value and an empty text are written alike, so the report does not tell them
        // apart.
        for (const TColumnChange& c : changes)
            csv += head + u',' + Field(c.column) + u',' + Field(c.before.value_or(QString())) + u',' +
                   Field(c.after.value_or(QString())) + u',' + FormName(c.form) + u'\n';
    }
    return csv;
}

}  // namespace

QString HistoryReportOptions::Description() {
    return QStringLiteral(
        "\"history\": istorija izmena kao CSV, jedan red po izmenjenoj koloni, od najstarije (changelogid, "
        "changeset, changedat, username, employeeid, code, table, rowkey, kind I/U/D/R, column, old, new, form "
        "text/secret/size); lozinka se beleži samo kao promenjena, slika samo veličinom.");
}

bool HistoryReportOptions::AnySet(const QCommandLineParser& parser) const {
    return parser.isSet(employee) || parser.isSet(since) || parser.isSet(until);
}

int RunHistoryReport(const QCommandLineParser& parser, const HistoryReportOptions& options,
                     const DatabaseOption& database, CommandIo& io) {
    auto usage = [&](const QString& message) { return Report(io, kCommand, message, ExitUsage); };
    hresources::THistoryQuery query;
    query.newestFirst = false;
    if (parser.isSet(options.since)) {
        const auto since = ParseMoment(parser.value(options.since));
        if (!since) return usage("--since prima GGGG-MM-DD ili GGGG-MM-DDTHH:MM, ne " + parser.value(options.since));
        query.since = *since;
    }
    if (parser.isSet(options.until)) {
        // The text is kept because its length decides below: "2023-03-14" has 10 characters and
        // moves to the start of 15 March, while "2023-03-14T10:30" has 16 and is used as it is.
        const QString text = parser.value(options.until);
        const auto until = ParseMoment(text);
        if (!until) return usage("--until prima GGGG-MM-DD ili GGGG-MM-DDTHH:MM, ne " + text);
        // A day alone is the whole day.
        query.until = text.size() == 10 ? until->addDays(1) : *until;
    }
    if (parser.isSet(options.employee) && parser.value(options.employee).trimmed().isEmpty())
        return usage("--employee traži kod zaposlenog");
    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, kCommand, io);
    if (!settings) return ExitUsage;
    return RunReported(io, kCommand, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        db::TZConnection& conn = *connection;
        if (parser.isSet(options.employee)) {
            const QString code = parser.value(options.employee).trimmed();
            const std::int64_t id = EmployeeIdOf(conn, code);
            // 0 means that neither a present nor a deleted employee has the code; the report ends
            // here, before even the CSV header is printed.
            if (id == 0) return Report(io, kCommand, QStringLiteral("nema zaposlenog sa kodom %1").arg(code));
            query.employeeId = id;
        }
        io.out << Csv(hresources::ReadHistory(conn, query), EmployeeCodes(conn));
        return ExitOk;
    });
}

}  // namespace ovintra::admin
