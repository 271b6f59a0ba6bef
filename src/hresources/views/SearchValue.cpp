/*
 * Turns typed search text into a LIKE prefix pattern and tells whether the text fits the code
 * page.
 */
#include "hresources/views/SearchValue.h"

#include "platform/db/TextChecks.h"

namespace ovintra::hresources {

QString PrefixPattern(const QString& value) {
    QString pattern = value;
    pattern.replace(u'\\', QStringLiteral("\\\\"));
    return pattern + u'%';
}

bool FitsCodePage1250(const QString& value) { return db::FirstOutsideCodePage1250(value) < 0; }

}  // namespace ovintra::hresources
