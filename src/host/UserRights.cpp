#include "host/UserRights.h"

namespace ovintra::host {

QString NoRightText(const QString& right) {
    struct Text {
        const char* right;
        const char* text;
    };
    static const Text texts[] = {
        {rights::kEmployeesView, "Nemate pravo pregleda zaposlenih."},
        {rights::kEmployeesEdit, "Nemate pravo izmene podataka o zaposlenima."},
        {rights::kProtectedView, "Zaštićen podatak: nemate pravo pregleda zaštićenih ličnih podataka."},
        {rights::kProtectedEdit, "Nemate pravo izmene zaštićenih ličnih podataka."},
        {rights::kIdentityEdit, "Nemate pravo da postavljate lozinke i ID kartice."},
        {rights::kHistoryView, "Nemate pravo pregleda istorije izmena."},
        {rights::kAdmin, "Nemate pravo izmene podešavanja i korisnika."},
    };
    for (const Text& t : texts)
        if (right == QLatin1String(t.right)) return QString::fromUtf8(t.text);
    return QStringLiteral("Nemate pravo „%1“.").arg(right);
}

}  // namespace ovintra::host
