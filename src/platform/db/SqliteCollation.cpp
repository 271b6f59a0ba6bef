#include "platform/db/SqliteCollation.h"

#include "platform/db/TextCollation.h"

#include <sqlite3.h>

#include <QStringList>

namespace ovintra::db {

namespace {

int compareCp1250(void*, int lenA, const void* a, int lenB, const void* b) {
    return cp1250Compare({static_cast<const char*>(a), static_cast<std::size_t>(lenA)},
                         {static_cast<const char*>(b), static_cast<std::size_t>(lenB)});
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return;
    char32_t escape = U'\\';
    if (argc == 3) {
        const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        std::string_view esc(e ? e : "", sqlite3_value_bytes(argv[2]));
        std::size_t pos = 0;
        if (!esc.empty()) escape = nextCodePoint(esc, pos);
        if (esc.empty() || pos != esc.size()) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // like(pattern, text): the pattern comes first.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, cp1250Like({p ? p : "", std::size_t(pn)}, {t ? t : "", std::size_t(tn)}, escape));
}

}  // namespace

QString cp1250KeySql(const QString& operand, int width) {
    // SQLite's parser takes only a few dozen nested calls, so the letters are not
    // replaced one call inside the other: each position is one flat CASE over its
    // code point, and char() puts them together. Text of nothing but spaces, digits,
    // punctuation and capital ASCII letters (every code and identity number typed
    // as it should be) is its own key but for trailing blanks.
    const auto& changes = cp1250KeyChanges();
    const char32_t firstChanged = changes.front().first;
    // The letters' cases are the same at every position: written once (a wide
    // column has thousands of positions, each some two thousand characters).
    QString cases;
    for (const auto& [from, to] : changes) cases += QStringLiteral(" WHEN %1 THEN %2").arg(from).arg(to);
    const QString below = QStringLiteral(" < ") + QString::number(uint(firstChanged)) + QStringLiteral(" THEN ");
    const QString prefix = QStringLiteral("unicode(substr(") + operand + QStringLiteral(", ");
    QStringList positions;
    positions.reserve(width);
    for (int i = 1; i <= width; ++i) {
        const QString u = prefix + QString::number(i) + QStringLiteral(", 1))");
        positions << QStringLiteral("CASE WHEN ") + u + QStringLiteral(" IS NULL THEN 32 WHEN ") + u + below + u +
                         QStringLiteral(" ELSE CASE ") + u + cases + QStringLiteral(" ELSE ") + u +
                         QStringLiteral(" END END");
    }
    // char() takes at most a hundred or so arguments.
    constexpr int kPerCall = 100;
    QStringList calls;
    for (qsizetype from = 0; from < positions.size(); from += kPerCall)
        calls << QStringLiteral("char(%1)").arg(positions.mid(from, kPerCall).join(QStringLiteral(", ")));
    return QStringLiteral(
               "NULLIF(CASE WHEN %1 IS NULL THEN NULL WHEN %1 NOT GLOB '*[^ -%2]*' THEN rtrim(%1, ' ') "
               "ELSE rtrim(%3 || substr(%1, %4), ' ') END, '')")
        .arg(operand, QString(QChar(char16_t(firstChanged - 1))), calls.join(QStringLiteral(" || ")))
        .arg(width + 1);
}

void registerCp1250Collation(sqlite3* db) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_collation(db, "CP1250_CI", SQLITE_UTF8, nullptr, compareCp1250);
}

}  // namespace ovintra::db
