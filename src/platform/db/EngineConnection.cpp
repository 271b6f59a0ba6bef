/*
 * Reads the whole first column through a streamed cursor; a NULL becomes an empty optional, so it
 * stays distinct from an empty text.
 */
#include "platform/db/EngineConnection.h"

namespace ovintra::db {

EngineConnection::~EngineConnection() = default;

std::vector<std::optional<std::string>> EngineConnection::textColumn(const QString& sql) {
    std::vector<std::optional<std::string>> values;
    auto cursor = openCursor(sql, {}, true);
    while (cursor->next()) {
        if (cursor->isNull(0))
            values.emplace_back();
        else
            values.emplace_back(std::string(cursor->text(0)));
    }
    return values;
}

}  // namespace ovintra::db
