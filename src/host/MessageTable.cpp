/*
 * Keeps texts in a hash filled once by the constructor, and fills placeholders in a single
 * left-to-right pass over the pattern.
 */
#include "host/MessageTable.h"

namespace ovintra::host {

TMessageTable::TMessageTable(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // A key listed twice keeps its last text, because insert replaces the earlier one.
    for (const auto& [key, text] : entries) texts_.insert(QString::fromUtf8(key), QString::fromUtf8(text));
}

bool TMessageTable::Contains(const QString& key) const { return texts_.contains(key); }

QString TMessageTable::Text(const QString& key) const { return texts_.value(key, key); }

QStringList TMessageTable::Keys() const { return texts_.keys(); }

QString FormatMessage(const QString& pattern, const QStringList& args) {
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A '%' at the very end is plain text; testing for it here keeps the read of i + 1 inside
        // the pattern.
        if (c != QLatin1Char('%') || i + 1 == pattern.size()) {
            result += c;
            continue;
        }
        const QChar spec = pattern.at(i + 1);
        if (spec == QLatin1Char('%')) {
            result += c;
            ++i;
        } else if ((spec == QLatin1Char('s') || spec == QLatin1Char('d')) && next < args.size()) {
            result += args.at(next++);
            ++i;
        } else {
            // Just the '%' is copied, and the next round copies the letter after it: "%s: %d" with
            // the single argument "A" gives "A: %d".
            result += c;
        }
    }
    return result;
}

}  // namespace ovintra::host
