/*
 * Reads a column's distinct values once and keeps them by table and column, so repeated requests
 * skip the database. Read looks up the table's indexes, lets the dialect build a suitable query,
 * folds values the collation holds equal, and sorts the rest for display. The connection is not
 * part of the cache keys, so the owner must forget everything when it changes, as
 * TCustomDM::SetZConnection does.
 */
#include "host/TPickLists.h"

#include "platform/db/SqlDialect.h"
#include "platform/db/TZConnection.h"
#include "platform/db/TextChecks.h"
#include "platform/db/TextCollation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ovintra::host {

namespace {

// The table's indexes by the column they start with (lower case), read once:
// a loose scan is cheaper than one pass over the table only with such an index.
std::map<QString, QString> LeadingIndexes(db::TZConnection& connection, const QString& table) {
    auto cursor = connection.OpenCursor(connection.Dialect().LeadingIndexesQuery(), {{QStringLiteral("t"), table}});
    // When several indexes start with the same column, emplace keeps the first one returned.
    std::map<QString, QString> indexes;
    auto text = [&](int column) {
        const std::string_view t = cursor->Text(column);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    while (cursor->Next()) indexes.emplace(text(0).toLower(), text(1));
    return indexes;
}

}  // namespace

const TPickLists::TValues& TPickLists::Values(db::TZConnection& connection, const QString& table,
                                              const QString& column) {
    const auto key = std::make_pair(table, column);
    auto it = FLists.find(key);
    // If Read throws, nothing is stored and the next call tries again. The returned reference
    // points into the cache, so it must not be used after Forget.
    if (it == FLists.end()) it = FLists.emplace(key, Read(connection, table, column)).first;
    return it->second;
}

void TPickLists::Forget(const QString& table) {
    if (table.isEmpty()) {
        FLists.clear();
        FIndexes.clear();
        return;
    }
    // Lists are keyed by the spelling asked for, so comparing without case drops those of every
    // spelling. The table's known indexes stay; only the full clear above drops them.
    std::erase_if(FLists,
                  [&](const auto& entry) { return entry.first.first.compare(table, Qt::CaseInsensitive) == 0; });
}

TPickLists::TValues TPickLists::Read(db::TZConnection& connection, const QString& table, const QString& column) {
    auto indexes = FIndexes.find(table.toLower());
    if (indexes == FIndexes.end()) indexes = FIndexes.emplace(table.toLower(), LeadingIndexes(connection, table)).first;
    const auto index = indexes->second.find(column.toLower());
    // An empty name tells the dialect that no index starts with this column.
    const QString indexName = index == indexes->second.end() ? QString() : index->second;
    std::vector<std::optional<std::string>> rows =
        connection.TextColumn(connection.Dialect().DistinctValues(column, table, indexName));

    TValues result;
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (auto& row : rows) {
        if (!row || db::IsBlankUtf8(*row))
            result.hasBlank = true;
        else
            texts.push_back(std::move(*row));
    }
    // Values the collation holds equal ("Beograd", "BEOGRAD", "Beograd ") are one
    // entry; the binary smallest stands for them, whichever engine read them.
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        // Breaking ties by bytes puts the smallest spelling first in its group, and unique keeps
        // the first: of "Beograd" and "BEOGRAD", "BEOGRAD" stays.
        const int c = db::cp1250Compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const std::string& a, const std::string& b) { return db::cp1250Compare(a, b) == 0; }),
                texts.end());

    result.values.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        result.values.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QCollator collator(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "2" comes before "10".
    collator.setNumericMode(true);
    // Stability keeps values this collator holds equal in the order of the first sort, so the list
    // comes out the same each time.
    std::stable_sort(result.values.begin(), result.values.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return result;
}

}  // namespace ovintra::host
