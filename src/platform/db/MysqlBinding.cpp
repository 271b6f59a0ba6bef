/*
 * Turns named parameter values into the positional array of MYSQL_BIND that a prepared statement
 * takes. The values are converted first, and each bind then gets raw pointers to the number,
 * bytes, length or MYSQL_TIME kept in the sibling vectors. The binding must therefore stay alive
 * and unchanged until the statement has been executed.
 */
#include "platform/db/MysqlBinding.h"

namespace ovintra::db {

ParamBinding::ParamBinding(const ParsedSql& parsed, const Params& params) {
    const std::vector<std::size_t> order = bindOrder(parsed, params);
    const std::size_t n = order.size();
    // Reserved in full: if push_back moved the values, the binds of earlier parameters would point
    // at freed memory.
    values.reserve(n);
    times.assign(n, MYSQL_TIME{});
    lengths.assign(n, 0);
    binds.assign(n, MYSQL_BIND{});
    using Kind = BoundValue::Kind;
    for (std::size_t k = 0; k < n; ++k) {
        // order[k] is the index in params of the value for placeholder k, so binds follow the
        // statement, not the caller's list.
        const auto& [name, value] = params[order[k]];
        values.push_back(toBoundValue(value, name));
        BoundValue& v = values.back();
        MYSQL_BIND& b = binds[k];
        MYSQL_TIME& t = times[k];
        switch (v.kind) {
        case Kind::Null: b.buffer_type = MYSQL_TYPE_NULL; break;
        case Kind::Integer:
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &v.integer;
            break;
        case Kind::Double:
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &v.real;
            break;
        case Kind::Text:
        case Kind::Blob:
            b.buffer_type = v.kind == Kind::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
            b.buffer = v.bytes.data();
            lengths[k] = static_cast<unsigned long>(v.bytes.size());
            b.buffer_length = lengths[k];
            b.length = &lengths[k];
            break;
        case Kind::Date:
        case Kind::DateTime:
        case Kind::Time:
            // Fields that the kind lacks stay zero from the assign above: a Date has no hours, a
            // Time no year.
            if (v.kind != Kind::Time) {
                t.year = static_cast<unsigned>(v.date.year());
                t.month = static_cast<unsigned>(v.date.month());
                t.day = static_cast<unsigned>(v.date.day());
            }
            if (v.kind != Kind::Date) {
                t.hour = static_cast<unsigned>(v.time.hour());
                t.minute = static_cast<unsigned>(v.time.minute());
                t.second = static_cast<unsigned>(v.time.second());
                // second_part counts microseconds: 250 ms become 250000.
                t.second_part = static_cast<unsigned long>(v.time.msec()) * 1000;
            }
            t.time_type = v.kind == Kind::Date       ? MYSQL_TIMESTAMP_DATE
                          : v.kind == Kind::DateTime ? MYSQL_TIMESTAMP_DATETIME
                                                     : MYSQL_TIMESTAMP_TIME;
            b.buffer_type = v.kind == Kind::Date       ? MYSQL_TYPE_DATE
                            : v.kind == Kind::DateTime ? MYSQL_TYPE_DATETIME
                                                       : MYSQL_TYPE_TIME;
            b.buffer = &t;
            break;
        }
    }
}

}  // namespace ovintra::db
