/*
 * Holds the module's Serbian texts in one table and looks them up by key, with or without
 * arguments to fill in. Callers pass the key constants from the header; ResText finds the text,
 * and its second form then hands it to the host's formatter.
 */
#include "hresources/resources/HResourcesResourceString.h"

namespace ovintra::hresources {

const host::TMessageTable& ResourceStrings() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The placeholders are part of the contract with the callers: WorkingYearsMessage
    // throws unless WORK_YEARS_INF has exactly six "%d", in the order years, months, days.
    static const host::TMessageTable table{
        {SNAPIN_NAME, "Kadrovi"},
        {SNAPIN_DESCR, "Upravljanje kadrovskom evidencijom"},
        {EMP_CODE, "Kod"},
        {EMP_PID, "JMBG"},
        {EMP_FIRSTNAME, "Ime"},
        {EMP_LASTNAME, "Prezime"},
        {EMP_ACTIVE, "Aktivan"},
        {EMP_VOCATION, "Radno mesto"},
        {EMP_WORK_STATE, "Radni status"},
        {EMP_CONTRACT_TYPE, "Tip ugovora"},
        {EMP_ORG_UNIT, "Organizaciona jed."},
        {EMP_SUBORG_UNIT, "Pod organ. jed."},
        {SEX_M_CAP, "Muški"},
        {SEX_F_CAP, "Ženski"},
        {MARITAL_N_CAP, "Sam"},
        {MARITAL_Y_CAP, "U braku"},
        {CONTRACT_TYPE_DFLT, "Neodređeno"},
        {BAD_IMG_WRN, "Slika mora biti JPG tipa ne veća od 250 x 300 piksela"},
        {WORK_YEARS_INF,
         "Zaposleni ima radni staž kod poslodavca:\r\n%d godine(a)\r\n%d meseca(i)\r\n%d dana\r\n\r\n"
         "Zaposleni ima ukupni radni staž:\r\n%d godine(a)\r\n%d meseca(i)\r\n%d dana"},
        {PASS_CONF_ERR, "Potvrda lozinke nije ista kao original ."},
        {SAVE_EMP_WRN, "Prvo morate snimiti zaposlenog."},
        {PASS_SUCC_INF, "Lozinka je uspešno izmenjena."},
        {FIRST_PASS_WRN, "Morate prvo zadati lozinku a onda ponovo ubaciti karticu."},
        {ID_SUCC_INF, "ID kartica je uspešno postavljena."},
        {ID_ERR, "Greška pri postavljanju ID kartice. Kartica je možda već u upotrebi."},
        {ID_READ_ERR, "Greška pri čitanju ID kartice."},
        {ID_LEN_ERR,
         "ID kartice ima %d znakova, a može da se sačuva najviše %d. Smanjite veličinu memorije u opcijama "
         "modula (najviše %d bajtova)."},
        {CANCID_CONF, "Da li ste sigurni da želite da otkažete ID karticu?"},
        {CANCID_SUCC, "ID kartica je otkazana."},
        {PICK_LISTS_HINT,
         "Liste izbora (mesto, zanimanje, organizaciona jedinica...) čitaju se jednom i čuvaju. "
         "Vrednosti koje su drugi službenici uneli u međuvremenu pojavljuju se posle sledeće "
         "pretrage ili pri sledećem otvaranju konzole."},
    };
    return table;
}

QString ResText(const char* key) { return ResourceStrings().Text(QString::fromLatin1(key)); }

// The arguments must follow the order of the placeholders in the text: ID_LEN_ERR with 20, 16 and
// 8 reports 20 characters, at most 16 stored and at most 8 bytes.
QString ResText(const char* key, const QStringList& args) { return host::FormatMessage(ResText(key), args); }

}  // namespace ovintra::hresources
