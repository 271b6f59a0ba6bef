/*
 * Supplies the fixed word lists from which demo records can be put together. The tables are
 * constant arrays private to this file, and each function hands out a read-only span over one of
 * them, so callers see the entries in the order written here. Nothing is computed or changed at
 * run time. The texts contain Serbian letters outside Latin-1 and have to be decoded as UTF-8. A
 * caller that picks by index gets other values once entries are inserted, removed or reordered.
 */
#include "hostdb/DemoCatalog.h"

namespace ovintra::hostdb::demo {

namespace {

// First names only, kept apart from the female ones so that a record's name can agree with its
// sex. No name occurs twice, so an even pick by index gives each the same chance.
const char* const kMale[] = {
    "Marko",    "Nikola",    "Stefan", "Miloš",   "Đorđe",    "Dušan",   "Nemanja",   "Aleksandar", "Luka",
    "Vuk",      "Dragan",    "Zoran",  "Goran",   "Milan",    "Nenad",   "Predrag",   "Srđan",      "Živko",
    "Čedomir",  "Bojan",     "Dejan",  "Željko",  "Vladimir", "Ivan",    "Petar",     "Jovan",      "Radoš",
    "Slobodan", "Branislav", "Uroš",   "Dalibor", "Veljko",   "Ognjen",  "Ljubiša",   "Miroslav",   "Saša",
    "Tihomir",  "Života",    "Žarko",  "Momčilo", "Đurađ",    "Vukašin", "Strahinja", "Filip",      "Lazar",
};

// The counterpart of the male list. The two are separate arrays, so a caller should take the
// length from the span it uses and not assume one length for both.
const char* const kFemale[] = {
    "Jelena",     "Milica",   "Ana",     "Ivana",    "Marija",  "Jovana",   "Dragana",    "Snežana",  "Gordana",
    "Tijana",     "Kristina", "Maja",    "Nataša",   "Đurđa",   "Ljiljana", "Vesna",      "Sanja",    "Tamara",
    "Zorica",     "Mirjana",  "Biljana", "Danijela", "Olivera", "Svetlana", "Aleksandra", "Katarina", "Nevena",
    "Branka",     "Radmila",  "Živana",  "Sonja",    "Teodora", "Anđela",   "Dušica",     "Slađana",  "Vera",
    "Stanislava", "Jasmina",  "Ružica",  "Milena",   "Đurđija", "Ljubica",  "Nađa",       "Košana",   "Mileva",
};

// The same last names serve both sexes. Names beginning with Č, Ć, Đ, Š and Ž are among them, so
// sorting and searching by last name meet these letters in first position as well.
const char* const kLast[] = {
    "Jovanović",   "Petrović",   "Nikolić",    "Marković",    "Đorđević",  "Stojanović", "Ilić",        "Stanković",
    "Pavlović",    "Milošević",  "Popović",    "Đukić",       "Kovačević", "Živković",   "Tomić",       "Todorović",
    "Lazić",       "Ristić",     "Kostić",     "Savić",       "Pešić",     "Mitrović",   "Simić",       "Vasić",
    "Antić",       "Filipović",  "Stefanović", "Radovanović", "Obradović", "Janković",   "Šarić",       "Čolić",
    "Mišić",       "Božić",      "Grujić",     "Tošić",       "Ćirić",     "Despotović", "Šćepanović",  "Vučković",
    "Đokić",       "Kuzmanović", "Cvetković",  "Lukić",       "Perić",     "Bošković",   "Milovanović", "Zdravković",
    "Jakovljević", "Radić",      "Nešić",      "Krstić",      "Matić",     "Marinković", "Žižić",       "Ćosić",
    "Knežević",    "Babić",      "Vuković",    "Šljivić",     "Čabrić",    "Gajić",      "Ćurčić",      "Ljubičić",
};

// Names without house numbers. Many consist of several words, and one ends in a Roman numeral, so
// an address made from them cannot be split reliably at the first space.
const char* const kStreets[] = {
    "Bulevar oslobođenja", "Kneza Miloša", "Njegoševa",      "Cara Dušana",      "Vojvode Stepe",
    "Kralja Petra I",      "Svetog Save",  "Karađorđeva",    "Žarka Zrenjanina", "Nemanjina",
    "Jug Bogdanova",       "Đure Jakšića", "Braće Jerković", "Čika Ljubina",     "Šumadijska",
    "Vuka Karadžića",      "Železnička",   "Cvijićeva",      "Hajduk Veljkova",  "Kneginje Ljubice",
    "Ćirila i Metodija",   "Dositejeva",   "Zmaj Jovina",    "Partizanska",      "Obilićev venac",
};

// Real postal codes; region: the two identity-number digits of the area.
const Place kPlaces[] = {
    {"11000", "Beograd", 71},
    {"11080", "Zemun", 71},
    {"11070", "Novi Beograd", 71},
    {"11400", "Mladenovac", 71},
    {"11500", "Obrenovac", 71},
    {"11550", "Lazarevac", 71},
    {"11450", "Sopot", 71},
    {"11460", "Barajevo", 71},
    {"11306", "Grocka", 71},
    {"34000", "Kragujevac", 72},
    {"34300", "Aranđelovac", 72},
    {"35000", "Jagodina", 72},
    {"35250", "Paraćin", 72},
    {"35230", "Ćuprija", 72},
    {"35210", "Svilajnac", 72},
    {"34310", "Topola", 72},
    {"34210", "Rača", 72},
    {"34220", "Lapovo", 72},
    {"35213", "Despotovac", 72},
    {"18000", "Niš", 73},
    {"18220", "Aleksinac", 73},
    {"18400", "Prokuplje", 73},
    {"18300", "Pirot", 73},
    {"18360", "Svrljig", 73},
    {"18320", "Dimitrovgrad", 73},
    {"18230", "Sokobanja", 73},
    {"18430", "Kuršumlija", 73},
    {"16000", "Leskovac", 74},
    {"17500", "Vranje", 74},
    {"16210", "Vlasotince", 74},
    {"16230", "Lebane", 74},
    {"17530", "Surdulica", 74},
    {"17520", "Bujanovac", 74},
    {"17510", "Vladičin Han", 74},
    {"19000", "Zaječar", 75},
    {"19210", "Bor", 75},
    {"19300", "Negotin", 75},
    {"19320", "Kladovo", 75},
    {"19250", "Majdanpek", 75},
    {"19350", "Knjaževac", 75},
    {"11300", "Smederevo", 76},
    {"12000", "Požarevac", 76},
    {"11420", "Smederevska Palanka", 76},
    {"11320", "Velika Plana", 76},
    {"12220", "Veliko Gradište", 76},
    {"12300", "Petrovac na Mlavi", 76},
    {"15000", "Šabac", 77},
    {"15300", "Loznica", 77},
    {"14000", "Valjevo", 77},
    {"14210", "Ub", 77},
    {"14240", "Ljig", 77},
    {"15350", "Bogatić", 77},
    {"36000", "Kraljevo", 78},
    {"32000", "Čačak", 78},
    {"37000", "Kruševac", 78},
    {"36300", "Novi Pazar", 78},
    {"36210", "Vrnjačka Banja", 78},
    {"37240", "Trstenik", 78},
    {"32300", "Gornji Milanovac", 78},
    {"32250", "Ivanjica", 78},
    {"36350", "Raška", 78},
    {"37230", "Aleksandrovac", 78},
    {"31000", "Užice", 79},
    {"31210", "Požega", 79},
    {"31230", "Arilje", 79},
    {"31250", "Bajina Bašta", 79},
    {"31300", "Prijepolje", 79},
    {"31330", "Priboj", 79},
    {"31310", "Čajetina", 79},
    {"21000", "Novi Sad", 80},
    {"21400", "Bačka Palanka", 80},
    {"21460", "Vrbas", 80},
    {"21220", "Bečej", 80},
    {"21235", "Temerin", 80},
    {"21300", "Beočin", 80},
    {"21240", "Titel", 80},
    {"21230", "Žabalj", 80},
    {"25000", "Sombor", 81},
    {"25260", "Apatin", 81},
    {"25230", "Kula", 81},
    {"25250", "Odžaci", 81},
    {"24000", "Subotica", 82},
    {"24300", "Bačka Topola", 82},
    {"24400", "Senta", 82},
    {"24420", "Kanjiža", 82},
    {"24430", "Ada", 82},
    {"23000", "Zrenjanin", 85},
    {"23272", "Novi Bečej", 85},
    {"23240", "Sečanj", 85},
    {"23210", "Žitište", 85},
    {"26000", "Pančevo", 86},
    {"26300", "Vršac", 86},
    {"26220", "Kovin", 86},
    {"26340", "Bela Crkva", 86},
    {"26210", "Kovačica", 86},
    {"26204", "Opovo", 86},
    {"26310", "Alibunar", 86},
    {"23300", "Kikinda", 87},
    {"23330", "Novi Kneževac", 87},
    {"23320", "Čoka", 87},
    {"22400", "Ruma", 88},
    {"22320", "Inđija", 88},
    {"22300", "Stara Pazova", 88},
    {"22410", "Pećinci", 88},
    {"22406", "Irig", 88},
    {"22000", "Sremska Mitrovica", 89},
    {"22240", "Šid", 89},
};

// The codes are text with a leading zero: "01" does not equal "1", and the zero keeps text order
// the same as numeric order. The last entry is the one for an employment that has ended.
const WorkingState kStates[] = {
    {"01", "Zaposlen"},           {"02", "Na bolovanju"},        {"03", "Porodiljsko odsustvo"},
    {"04", "Neplaćeno odsustvo"}, {"05", "Prestao radni odnos"},
};

// The zone's Roman numeral is part of its name and there is no separate code, so putting a zone in
// between means renaming those after it. The figures rise with each zone, from 3300 to 6800.
const Zone kZones[] = {
    {"Zona I - gradska", 3300.00},
    {"Zona II - prigradska", 4200.00},
    {"Zona III - šira okolina", 5100.00},
    {"Zona IV - međugradska", 6800.00},
};

// The codes cannot be read as integers, since VII-1 and VII-2 differ only in their suffix. They
// stand in rising order, which is also their order in a plain byte comparison: "VII-2" comes
// before "VIII" because '-' sorts before 'I'.
const CodedText kEducations[] = {
    {"I", "NK"},     {"III", "KV"},    {"IV", "SSS"},   {"V", "VKV"},
    {"VI-1", "VŠS"}, {"VII-1", "VSS"}, {"VII-2", "Mr"}, {"VIII", "Dr"},
};

// Each code occurs once, so it can serve as a key. The entries are not sorted by code (2411, 2512,
// 4321, 8322, 3322), so a lookup has to go through the whole list or build its own index.
const CodedText kVocations[] = {
    {"2411", "Računovođa"},       {"2512", "Programer"},
    {"4321", "Magacioner"},       {"8322", "Vozač"},
    {"3322", "Komercijalista"},   {"4120", "Poslovni sekretar"},
    {"1120", "Direktor"},         {"5223", "Prodavac"},
    {"2145", "Tehnolog"},         {"7411", "Električar"},
    {"7214", "Bravar"},           {"3313", "Knjigovođa"},
    {"2611", "Pravnik"},          {"2631", "Ekonomista"},
    {"9112", "Higijeničar"},      {"5414", "Čuvar"},
    {"1324", "Menadžer nabavke"}, {"2423", "Referent za ljudske resurse"},
    {"7233", "Mehaničar"},        {"3115", "Tehničar održavanja"},
};

// Each entry is a pair of a larger unit and a part of it. The larger unit is repeated for each of
// its parts, so a list of distinct units has to remove duplicates. An even pick over the 14 pairs
// gives "Proizvodnja" three times as often as "Uprava".
const OrgUnit kOrgUnits[] = {
    {"Uprava", "Kabinet direktora"}, {"Finansije", "Knjigovodstvo"},
    {"Finansije", "Platni promet"},  {"Prodaja", "Maloprodaja"},
    {"Prodaja", "Veleprodaja"},      {"Proizvodnja", "Pogon 1"},
    {"Proizvodnja", "Pogon 2"},      {"Proizvodnja", "Održavanje"},
    {"Logistika", "Magacin"},        {"Logistika", "Transport"},
    {"Pravna služba", "Ugovori"},    {"IT sektor", "Razvoj"},
    {"Nabavka", "Nabavka sirovina"}, {"Ljudski resursi", "Kadrovska služba"},
};

// Codes and names are both unique here, so either one identifies an entry. The codes are text,
// like those of the other coded lists, and share their type.
const CodedText kBanks[] = {
    {"150", "Dunavska banka"}, {"165", "Moravska banka"}, {"185", "Šumadijska banka"},
    {"215", "Sremska banka"},  {"245", "Timočka banka"},  {"275", "Zlatiborska banka"},
};

// A legal form such as "d.o.o." is part of the text where there is one, and some entries have
// none, so code using them must not count on finding it.
const char* const kOtherEmployers[] = {
    "Jugoprevoz a.d.",         "Mlekara Šabac d.o.o.",        "Građevinar Niš a.d.",        "Pekara Žito d.o.o.",
    "Tehnomarket d.o.o.",      "Agrokombinat Čačak",          "Štamparija Dunav",           "Fabrika obuće Đurđevo",
    "Vodovod i kanalizacija",  "Dom zdravlja Zemun",          "Osnovna škola Vuk Karadžić", "Železnice Srbije",
    "Trgovina Ćirić i sinovi", "Metalski kombinat Smederevo",
};

}  // namespace

// The span takes its length from the array's type, so a new entry in a table needs no change here.
// The arrays live as long as the program, so a span may be kept, but its entries are read-only.
std::span<const char* const> MaleFirstNames() { return kMale; }
std::span<const char* const> FemaleFirstNames() { return kFemale; }
std::span<const char* const> LastNames() { return kLast; }
std::span<const char* const> Streets() { return kStreets; }
// The region numbers have a gap, 82 being followed by 85, so a region should be taken from an
// entry and not drawn from a range. An even pick over the places favours regions with many
// entries: 71 has nine and 89 has two.
std::span<const Place> Places() { return kPlaces; }
std::span<const WorkingState> WorkingStates() { return kStates; }
std::span<const Zone> Zones() { return kZones; }
std::span<const CodedText> Educations() { return kEducations; }
std::span<const CodedText> Vocations() { return kVocations; }
std::span<const OrgUnit> OrgUnits() { return kOrgUnits; }
std::span<const CodedText> Banks() { return kBanks; }
std::span<const char* const> OtherEmployers() { return kOtherEmployers; }
// A single fixed name and not a list. The pointer refers to a string literal, so it stays valid
// for the whole run and must not be freed.
const char* RelatedCompany() { return "Centar grupa d.o.o."; }

}  // namespace ovintra::hostdb::demo
