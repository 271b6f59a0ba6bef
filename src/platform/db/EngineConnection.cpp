/*
 * Supplies the default TextColumn, which walks a streamed cursor and collects its first column,
 * keeping NULL as an empty optional, distinct from empty text.
 */
#include "platform/db/EngineConnection.h"

namespace ovintra::db {

EngineConnection::~EngineConnection() = default;

std::vector<std::optional<std::string>> EngineConnection::TextColumn(const QString& sql) {
    std::vector<std::optional<std::string>> values;
    auto cursor = OpenCursor(sql, {}, true);
    while (cursor->Next()) {
        if (cursor->IsNull(0))
            values.emplace_back();
        else
            values.emplace_back(std::string(cursor->Text(0)));
    }
    return values;
}

}  // namespace ovintra::db
