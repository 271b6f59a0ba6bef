#include "platform/db/TextKey.h"

#include "platform/db/SqliteCollation.h"

namespace ovintra::db {

QString TextKeySql(const QString& column, int width, Engine engine) {
    if (engine == Engine::MySQL) return "NULLIF(" + column + ", '')";
    return cp1250KeySql(column, width);
}

KeyCondition TextKeyEquals(Engine engine, const QString& column, int width, const QString& parameter,
                           const QString& value) {
    const QString key = cp1250Key(value);
    const QVariant bound = key.isNull() ? QVariant() : QVariant(engine == Engine::MySQL ? value : key);
    if (engine == Engine::MySQL) return {column + QStringLiteral(" = :") + parameter, bound};
    return {cp1250KeySql(column, width) + QStringLiteral(" = :") + parameter, bound};
}

}  // namespace ovintra::db
