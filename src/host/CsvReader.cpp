/*
 * Reads a CSV file held in memory: the bytes are decoded, the separator is told from the first
 * line, and one pass over the text then splits it into records. The first record becomes the
 * header and later ones become rows. State runs through the pass in a few locals, which the
 * endRecord lambda resets at the end of each record.
 */
#include "host/CsvReader.h"

#include "platform/rtl/OvintraError.h"

#include <QStringDecoder>

namespace ovintra::host {

namespace {

// The separator is the one of ';' and ',' the first line holds more of outside
// quotes; a line without either is one column, read with ';'.
QChar DetectSeparator(QStringView text) {
    int semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote toggles twice and so changes nothing. Separators and line breaks inside
        // quotes are skipped, so a header cell may span lines.
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u'\n' || c == u'\r') break;
        if (c == u';') ++semicolons;
        if (c == u',') ++commas;
    }
    // A tie goes to ';'.
    return commas > semicolons ? u',' : u';';
}

bool AllEmpty(const QStringList& cells) {
    for (const QString& cell : cells)
        if (!cell.isEmpty()) return false;
    return true;
}

}  // namespace

QString DecodeCsvText(const QByteArray& bytes, QString* encoding) {
    QString name;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        name = QStringLiteral("UTF-8 (BOM)");
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else {
        // Stateless, so a sequence cut off at the end of the bytes counts as an error instead of
        // waiting for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            name = QStringLiteral("UTF-8");
        } else {
            QStringDecoder cp1250("windows-1250");
            text = cp1250.decode(bytes);
            name = QStringLiteral("windows-1250");
        }
    }
    if (encoding) *encoding = bytes.isEmpty() ? QString() : name;
    return text;
}

TCsvTable ReadCsvTable(const QByteArray& bytes) {
    TCsvTable table;
    const QString text = DecodeCsvText(bytes, &table.encoding);
    table.separator = DetectSeparator(text);
    const QChar separator = table.separator;

    QStringList cells;
    QString cell;
    int record = 0;  // records finished so far
    int quoteRow = 0;
    bool quoted = false;
    bool any = false;  // the record has begun
    auto endRecord = [&] {
        cells << cell;
        cell.clear();
        ++record;
        // Counted before the empty test, so a skipped row still uses up its number: with row 2
        // blank, the next row is stored as 3. A line break inside quotes ends no record and does
        // not shift the numbers.
        if (record == 1) {
            table.header = cells;
        } else if (!AllEmpty(cells)) {
            table.rows.push_back(TCsvRow{record, cells});
        }
        cells.clear();
        any = false;
    };
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    // Runs of ordinary characters are appended at once: a cell is rarely more than one run.
    auto runEnd = [&](qsizetype from, bool inQuotes) {
        qsizetype i = from;
        if (inQuotes) {
            while (i < size && data[i] != u'"') ++i;
        } else {
            while (i < size && data[i] != separator && data[i] != u'"' && data[i] != u'\r' && data[i] != u'\n') ++i;
        }
        return i;
    };
    for (qsizetype i = 0; i < size;) {
        // Inside quotes only a quote ends the run, so separators and line breaks there become part
        // of the cell.
        const qsizetype end = runEnd(i, quoted);
        if (end > i) {
            cell.append(QStringView(data + i, end - i));
            any = true;
            i = end;
            continue;
        }
        const QChar c = data[i++];
        if (quoted) {  // c is a quote
            // For "a""b" the quote after a is followed by another, so one quote is added and the
            // cell goes on; the quote after b closes it, giving a"b.
            if (i < size && data[i] == u'"') {
                cell += u'"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        any = true;
        if (c == u'"') {
            quoted = true;
            // The open record is not yet counted, hence the one added.
            quoteRow = record + 1;
        } else if (c == separator) {
            cells << cell;
            cell.clear();
        } else {  // a line break
            // CR LF is one break; taken as two, it would add an empty record after every line and
            // double the row numbers.
            if (c == u'\r' && i < size && data[i] == u'\n') ++i;
            endRecord();
        }
    }
    if (quoted)
        throw OvintraError(QStringLiteral("Navodnik otvoren u redu %1 nije zatvoren do kraja datoteke.").arg(quoteRow));
    // A last line without a line break still counts, and a final line break adds no extra record.
    if (any) endRecord();
    return table;
}

}  // namespace ovintra::host
