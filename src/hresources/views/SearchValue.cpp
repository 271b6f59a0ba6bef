#include "hresources/views/SearchValue.h"

#include "platform/db/CodePage1250.h"
#include "platform/db/SqliteCollation.h"

namespace ovintra::hresources {

QString PrefixPattern(const QString& value) {
    QString pattern = value;
    pattern.replace(u'\\', QStringLiteral("\\\\"));
    return pattern + u'%';
}

KeyCondition KeyEquals(db::Engine engine, const QString& column, int width, const QString& parameter,
                       const QString& value) {
    if (engine == db::Engine::MySQL) return {column + QStringLiteral("_key = :") + parameter, value};
    const QString key = db::cp1250Key(value);
    return {db::cp1250KeySql(column, width) + QStringLiteral(" = :") + parameter, key.isNull() ? QVariant() : QVariant(key)};
}

bool FitsCodePage1250(const QString& value) { return db::FirstOutsideCodePage1250(value) < 0; }

}  // namespace ovintra::hresources
