/*
 * Rewrites a statement's ":name" placeholders to positional "?" and converts parameter values and
 * date text to plain kinds. parseNamedParams scans the text once and records a name for each "?"
 * it writes; bindOrder then matches those names to the caller's values, and toBoundValue turns one
 * value into a tagged BoundValue. parseDateText goes from text to QDate. The functions share no
 * state. A bare "?", a placeholder without a value and a value of no bindable kind raise
 * DatabaseError, while malformed date text gives an invalid QDate.
 */
#include "platform/db/NamedParams.h"

#include <QDateTime>

#include <limits>

namespace ovintra::db {

namespace {

// Digits count in first position too, so ":1" is a placeholder named "1".
bool isNameChar(QChar c) { return c == u'_' || c.isLetterOrNumber(); }

}  // namespace

// "a = :x AND t = ':y' AND b = :X" becomes "a = ? AND t = ':y' AND b = ?" with names x and X:
// names keep their spelling and repeats, and bindOrder ignores the case.
ParsedSql parseNamedParams(const QString& sql, const SqlLexicon& lexicon) {
    const qsizetype n = sql.size();
    QString out;
    out.reserve(n);
    ParsedSql parsed;

    qsizetype i = 0;
    // Copies a quoted run that starts at i and ends with close (doubled close stays inside).
    auto copyQuoted = [&](QChar close, bool backslashEscapes) {
        out += sql[i++];
        while (i < n) {
            const QChar c = sql[i];
            // The pair is copied in one step, before the test for the closing quote, so the \' in
            // 'a\'b' does not end the string.
            if (backslashEscapes && c == u'\\' && i + 1 < n) {
                out += c;
                out += sql[i + 1];
                i += 2;
                continue;
            }
            out += c;
            ++i;
            if (c == close) {
                // In 'it''s' the second quote of the pair is copied here and the run goes on. A
                // run that is never closed ends with the text.
                if (i < n && sql[i] == close) {
                    out += sql[i++];
                    continue;
                }
                return;
            }
        }
    };
    auto copyToLineEnd = [&] {
        while (i < n && sql[i] != u'\n') out += sql[i++];
    };

    while (i < n) {
        const QChar c = sql[i];
        // A null QChar at the end of the text is no name character, so a trailing ":" is copied as
        // it stands.
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'' || c == u'"') {
            copyQuoted(c, lexicon.backslashEscapes);
        } else if (c == u'`') {
            copyQuoted(c, false);
        } else if (c == u'[' && lexicon.bracketNames) {
            copyQuoted(u']', false);
        } else if (c == u'-' && next == u'-' &&
                   (!lexicon.dashCommentNeedsBlank || i + 2 >= n || sql[i + 2].isSpace())) {
            // Where a blank is required, "5--3" stays an expression and is scanned on; "--" at the
            // very end of the text counts as a comment.
            copyToLineEnd();
        } else if (c == u'#' && lexicon.hashComments) {
            copyToLineEnd();
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && next == u':') {
            // Both colons are consumed together; otherwise the second one in "x::date" would start
            // a placeholder.
            out += QLatin1String("::");
            i += 2;
        } else if (c == u':' && isNameChar(next)) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end])) ++end;
            parsed.names.push_back(sql.mid(i + 1, end - i - 1));
            out += u'?';
            i = end;
        } else if (c == u'?') {
            // Copied through, it would look like a generated "?" and shift every later value by
            // one position.
            throw DatabaseError(QStringLiteral("Naredba sadrži parametar \"?\"; parametri se pišu kao :ime"));
        } else {
            out += c;
            ++i;
        }
    }
    parsed.text = out.toUtf8();
    return parsed;
}

std::vector<std::size_t> bindOrder(const ParsedSql& parsed, const Params& params) {
    std::vector<std::size_t> order;
    order.reserve(parsed.names.size());
    for (const QString& name : parsed.names) {
        // Callers usually pass the values in placeholder order (bulk inserts with
        // hundreds of them): try the same position first to keep binding linear.
        const std::size_t pos = order.size();
        // params.size() stands for "not found". With names a, b, a and values a, b the order is 0,
        // 1, 0: the third placeholder has no value at its own position, so the scan finds it at 0.
        std::size_t found = params.size();
        if (pos < params.size() && params[pos].first.compare(name, Qt::CaseInsensitive) == 0) {
            order.push_back(pos);
            continue;
        }
        for (std::size_t k = 0; k < params.size(); ++k)
            if (params[k].first.compare(name, Qt::CaseInsensitive) == 0) {
                found = k;
                break;
            }
        if (found == params.size()) throw DatabaseError(QStringLiteral("Parametar :%1 nema vrednost").arg(name));
        order.push_back(found);
    }
    return order;
}

BoundValue toBoundValue(const QVariant& value, const QString& name) {
    using Kind = BoundValue::Kind;
    BoundValue b;
    // Every early return of b leaves its kind at Null, which binds NULL.
    if (!value.isValid() || value.isNull()) return b;
    switch (value.typeId()) {
    case QMetaType::Bool:
        b.kind = Kind::Integer;
        b.integer = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        b.kind = Kind::Integer;
        b.integer = value.toLongLong();
        break;
    case QMetaType::ULongLong:
        // The integer field is signed 64-bit: 9223372036854775807 still fits, and one more would
        // turn negative.
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
            throw DatabaseError(QStringLiteral("Vrednost parametra :%1 je prevelika").arg(name));
        b.kind = Kind::Integer;
        b.integer = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        b.kind = Kind::Double;
        b.real = value.toDouble();
        break;
    case QMetaType::QString: {
        const QString s = value.toString();
        // In Qt 6 a QVariant holding a null QString does not itself report null, so the content is
        // tested as well. An empty but non-null text still binds as Text.
        if (s.isNull()) return b;
        b.kind = Kind::Text;
        b.bytes = s.toUtf8();
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isNull()) return b;
        b.kind = Kind::Blob;
        b.bytes = bytes;
        break;
    }
    case QMetaType::QDate:
        b.date = value.toDate();
        if (!b.date.isValid()) return b;
        b.kind = Kind::Date;
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return b;
        b.kind = Kind::DateTime;
        b.date = dt.date();
        b.time = dt.time();
        break;
    }
    case QMetaType::QTime:
        b.time = value.toTime();
        if (!b.time.isValid()) return b;
        b.kind = Kind::Time;
        break;
    default:
        throw DatabaseError(QStringLiteral("Parametar :%1 ima vrednost tipa %2 koja se ne može upisati u bazu")
                                .arg(name, QString::fromLatin1(value.typeName())));
    }
    return b;
}

QDate parseDateText(std::string_view text) {
    // The length test comes first, as it keeps the fixed positions below in range. Anything after
    // the tenth character is ignored, so "2024-05-17 08:30:00" gives 17 May 2024.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return {};
    auto digits = [&](std::size_t from, std::size_t count) {
        int v = 0;
        for (std::size_t k = from; k < from + count; ++k) {
            // -1 marks a non-digit; it cannot be mistaken for a parsed number, which is never
            // negative.
            if (text[k] < '0' || text[k] > '9') return -1;
            v = v * 10 + (text[k] - '0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y <= 0 || m < 0 || d < 0) return {};
    return QDate(y, m, d);  // invalid for a zero or impossible day
}

}  // namespace ovintra::db
