/*
 * Keeps the host's Serbian texts in one table and looks them up by key, either as they stand or
 * with their placeholders filled. The plural form of a count is worked out apart from the table,
 * from the last digits of the number.
 */
#include "host/HostTexts.h"

namespace ovintra::host {

const TMessageTable& HostTexts() {
    // Built on the first call and shared by the later ones, so callers may hold the returned
    // reference while the program runs.
    static const TMessageTable table{
        {YES_CAP, "Da"},
        {NO_CAP, "Ne"},
        {ACTIVE_Y_CAP, "Aktivan"},
        {ACTIVE_N_CAP, "Neaktivan"},
        {CMN_PRINT_WIZ_NAME, "Čarobnjak za štampu"},
        {CMN_MOD_SECURITY_NAME, "Modul sigurnosti"},
        {CMN_NO_MODULE, "Modul '%s' nije učitan."},
        {CMN_FIELD_REQUIRED_ERR, "Polje '%s' je obavezno."},
        {CMN_FIELD_INVALIDE_ERR, "Vrednost polja '%s' nije ispravna."},
        {CMN_SAVE_CHANGES_PROMT, "Sačuvati izmene?"},
        {CMN_RECORD_REFUSED_ERR, "Zapis nije sačuvan:"},
        {CMN_RECORD_WARNINGS_CAP, "Upozorenja:"},
        {CMN_SAVE_ANYWAY_PROMT, "Sačuvati ipak?"},
        {CMN_DELETE_CONFIRM, "Obrisati izabrani zapis?"},
        {CMN_UNKNOWN_ERR, "Došlo je do nepoznate greške."},
        {CMN_GET_DATE_CAPTION, "Izaberite datum"},
        {CMN_OK_CAP, "U redu"},
        {CMN_CANCEL_CAP, "Otkaži"},
        {CMN_APPLY_CAP, "Primeni"},
        {CMN_GENERAL_CAP, "Opšte"},
        {CMN_COLUMNS_VISIBILITY_CAP, "Vidljive kolone..."},
        {CMN_FIND_CAP, "Traži"},
        {CMN_KEY_CAP, "Polje"},
        {CMN_VALUE_CAP, "Vrednost"},
    };
    return table;
}

QString HostText(const char* key) { return HostTexts().Text(QString::fromUtf8(key)); }

QString HostText(const char* key, const QStringList& args) { return FormatMessage(HostText(key), args); }

QString CountOf(qint64 n, const QString& one, const QString& few, const QString& many) {
    // The sign is dropped first because % keeps it: -21 gives last 1 and lastTwo 21, the same as
    // 21.
    const qint64 last = (n < 0 ? -n : n) % 10, lastTwo = (n < 0 ? -n : n) % 100;
    // The teens break the last-digit rule: 11 and 112 take `many`, while 21 takes `one` and 22
    // takes `few`.
    const QString& form = last == 1 && lastTwo != 11                                 ? one
                          : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? few
                                                                                     : many;
    return QString::number(n) + u' ' + form;
}

}  // namespace ovintra::host
