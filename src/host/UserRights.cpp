/*
 * Works out which of a role's rights really count and words the refusal for a missing one. Rights
 * that depend on others are dropped when their base is absent, while the history and
 * administration rights pass through unchanged.
 */
#include "host/UserRights.h"

namespace ovintra::host {

QStringList EffectiveRights(const QStringList& held) {
    auto has = [&held](const char* right) { return held.contains(QLatin1String(right)); };
    // Each flag includes the one before it. Holding employees.view and employees.edit without
    // protected.view leaves protectedView and edit false, so only employees.view survives of the
    // two.
    const bool view = has(rights::kEmployeesView);
    const bool protectedView = view && has(rights::kProtectedView);
    const bool edit = protectedView && has(rights::kEmployeesEdit);
    QStringList effective;
    auto add = [&effective](bool holds, const char* right) {
        if (holds) effective << QLatin1String(right);
    };
    // The result has a fixed order, whatever the order of held, and names unknown to this list are
    // dropped.
    add(view, rights::kEmployeesView);
    add(edit, rights::kEmployeesEdit);
    add(protectedView, rights::kProtectedView);
    add(edit && has(rights::kProtectedEdit), rights::kProtectedEdit);
    add(edit && has(rights::kIdentityEdit), rights::kIdentityEdit);
    add(has(rights::kHistoryView), rights::kHistoryView);
    add(has(rights::kAdmin), rights::kAdmin);
    return effective;
}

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
    // A right without a text of its own is named in a general sentence.
    return QStringLiteral("Nemate pravo „%1“.").arg(right);
}

}  // namespace ovintra::host
