/*
 * Splits the wizard's parameter text into title and header, cutting the header off the end first.
 */
#include "console/PrintParams.h"

namespace ovintra::console {

PrintParams ParsePrintParams(const QString& text) {
    static const QString titleKey = QStringLiteral("title:");
    static const QString headerKey = QStringLiteral(";header:");
    PrintParams params;
    QString rest = text;
    if (rest.startsWith(titleKey, Qt::CaseInsensitive)) rest = rest.mid(titleKey.size());
    // "title:A;header:B;header:C" gives title "A;header:B" and header "C".
    const qsizetype header = rest.lastIndexOf(headerKey, -1, Qt::CaseInsensitive);
    if (header >= 0) {
        params.header = rest.mid(header + headerKey.size()).trimmed();
        rest.truncate(header);
    }
    params.title = rest.trimmed();
    return params;
}

}  // namespace ovintra::console
