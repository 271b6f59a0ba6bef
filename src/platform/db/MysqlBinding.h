#pragma once

// Parameter values bound for one execution of a MySQL prepared statement.
// Internal to the MySQL engine (MysqlConnection).

#include "platform/db/NamedParams.h"
#include "platform/db/TZConnection.h"

#include <mysql.h>

#include <vector>

namespace ovintra::db {

// The bound values of one execution; the binds point into it.
struct ParamBinding {
    std::vector<BoundValue> values;
    std::vector<MYSQL_TIME> times;
    std::vector<unsigned long> lengths;
    std::vector<MYSQL_BIND> binds;

    ParamBinding(const ParsedSql& parsed, const Params& params);
};

}  // namespace ovintra::db
