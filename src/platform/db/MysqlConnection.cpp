#include "platform/db/MysqlConnection.h"

namespace ovintra::db {

struct MysqlStatement {};

MysqlConnection::MysqlConnection(const ConnectionSettings& settings) : settings_(settings) {}
MysqlConnection::~MysqlConnection() = default;
void MysqlConnection::open() { throw DatabaseError("MySQL: not yet"); }
void MysqlConnection::close() {}
std::int64_t MysqlConnection::exec(const QString&, const Params&) { throw DatabaseError("MySQL: not yet"); }
std::unique_ptr<Cursor> MysqlConnection::openCursor(const QString&, const Params&) { throw DatabaseError("MySQL: not yet"); }
void MysqlConnection::begin() {}
void MysqlConnection::commit() {}
void MysqlConnection::rollback() {}
std::vector<QString> MysqlConnection::tableNames() { return {}; }
bool MysqlConnection::isConnectionLost(unsigned) { return false; }

}  // namespace ovintra::db
