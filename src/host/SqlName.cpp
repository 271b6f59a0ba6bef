/*
 * Admits a name of 1 to 64 ASCII characters unchanged or throws; nothing is quoted or repaired.
 */
#include "host/SqlName.h"

#include <stdexcept>

namespace ovintra::host {

const QString& CheckedSqlName(const QString& name) {
    bool ok = !name.isEmpty() && name.size() <= 64;
    for (qsizetype i = 0; ok && i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        // Digits pass from the second character on: "a1" is accepted, "1a" throws.
        ok = letter || (i > 0 && c >= '0' && c <= '9');
    }
    if (!ok) throw std::invalid_argument("not a plain SQL name: " + name.toStdString());
    // This is the caller's own string, so the reference lives no longer than the argument.
    return name;
}

}  // namespace ovintra::host
