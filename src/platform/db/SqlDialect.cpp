#include "platform/db/SqlDialect.h"

#include "platform/db/MysqlDialect.h"
#include "platform/db/SqliteDialect.h"

namespace ovintra::db {

SqlDialect::~SqlDialect() = default;

const SqlDialect& SqlDialect::Of(Engine engine) {
    static const SqliteDialect sqlite;
    static const MysqlDialect mysql;
    if (engine == Engine::SQLite) return sqlite;
    return mysql;
}

}  // namespace ovintra::db
