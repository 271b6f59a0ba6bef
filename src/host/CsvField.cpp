/*
 * Turns a value into one CSV field in two steps: first the spreadsheet apostrophe, then quoting.
 * The same formula test drives both, so the text CsvSpreadsheetText returns is exactly what
 * CsvField puts into a spreadsheet export.
 */
#include "host/CsvField.h"

namespace ovintra::host {

namespace {

bool StartsAsFormula(const QString& value) {
    if (value.isEmpty()) return false;
    const QChar first = value.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

// An optional sign, then digits in groups joined by one '.' or ','.
bool PlainNumber(const QString& value) {
    // Reading front() relies on the caller: an empty value stops at StartsAsFormula and does not
    // get here.
    qsizetype i = value.front() == u'+' || value.front() == u'-' ? 1 : 0;
    bool digitBefore = false;
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c >= u'0' && c <= u'9') {
            digitBefore = true;
        } else if ((c == u'.' || c == u',') && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    // Must end on a digit: "-1.234,5" passes, while "-", "-5," and "-1,,2" do not.
    return digitBefore;
}

bool NeutralisedAsFormula(const QString& value) { return StartsAsFormula(value) && !PlainNumber(value); }

}  // namespace

QString CsvSpreadsheetText(const QString& value) { return NeutralisedAsFormula(value) ? u'\'' + value : value; }

QString CsvField(const QString& value, QChar separator, TCsvReader reader) {
    // Tested on the original value, as the program form gets quotes too: =A1 becomes "'=A1" for a
    // spreadsheet and "=A1" for a program.
    const bool formula = NeutralisedAsFormula(value);
    const QString text = reader == TCsvReader::Spreadsheet ? CsvSpreadsheetText(value) : value;
    if (!formula && !text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace ovintra::host
