/*
 * Hands both text key forms to the dialect of the given engine, so callers need not know how each
 * engine writes them.
 */
#include "platform/db/TextKey.h"

namespace ovintra::db {

QString TextKeySql(const QString& column, int width, Engine engine) {
    return SqlDialect::Of(engine).TextKey(column, width);
}

KeyCondition TextKeyEquals(Engine engine, const QString& column, int width, const QString& parameter,
                           const QString& value) {
    return SqlDialect::Of(engine).TextKeyEquals(column, width, parameter, value);
}

}  // namespace ovintra::db
