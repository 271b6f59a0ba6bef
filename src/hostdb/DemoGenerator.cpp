/*
 * Produces made-up employees one row at a time, together with their earlier employment, earnings
 * and cards. All randomness comes from one seeded stream, so the order and number of draws are
 * part of the result: an added, removed or moved draw changes the values that follow. Each call of
 * next() settles place, birth, identity and hiring first, since later values depend on them, then
 * lets history() append dependent rows and finally fills the row. Sets of issued identity numbers
 * and card codes keep both unique within a generator.
 */
#include "hostdb/DemoGenerator.h"

#include "hostdb/DemoCatalog.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ovintra::hostdb::demo {

namespace {

// The order must match the value list that next() assigns to its row, position by position.
// Adding, removing or moving a name here needs the same change there.
const std::vector<QString> kEmployeeColumns = {
    "active",
    "address",
    "birthdate",
    "children",
    "city",
    "code",
    "regcode",
    "regcodeissuer",
    "coefficient",
    "education",
    "email",
    "firstname",
    "lastname",
    "maritalstatus",
    "minsalary",
    "phone",
    "vocation",
    "workingfromdate",
    "workingtodate",
    "zip",
    "account",
    "bankname",
    "employer",
    "previousworkingyears",
    "previousworkingmonths",
    "previousworkingdays",
    "community",
    "personalidentificator",
    "organizationunit",
    "suborganizationunit",
    "workingstateid",
    "arrangedsalaryvalue",
    "arrangedpaymentvalue",
    "communitycode",
    "netcoefficient",
    "averagesalaryvalue",
    "voluntarypensionname",
    "voluntarypensionbankaccount",
    "voluntarypensionpaymentcode",
    "sex",
    "citizenship",
    "educationcode",
    "vocationcode",
    "employeetransportzoneid",
    "contracttype",
    "startworkingdate",
    "birthplace",
    "contactperson",
    "contactrelationship",
    "contactphone",
    "schoolname",
    "educationalprofile",
    "graduationdate",
};

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename T>
const T& pick(Random& r, std::span<const T> items) {
    // The list must not be empty, because between(0, -1) would take a remainder by zero. The
    // result refers to the catalog entry itself, not a copy; next() relies on that to find a
    // place's index.
    return items[static_cast<std::size_t>(r.between(0, static_cast<int>(items.size()) - 1))];
}

// Both ends are included: from the 1st to the 3rd the span is 2, the remainder is taken by 3 and 0
// to 2 days are added. An empty or reversed range gives the first day and uses no draw.
QDate dayBetween(Random& r, const QDate& first, const QDate& last) {
    const qint64 span = first.daysTo(last);
    if (span <= 0) return first;
    return first.addDays(static_cast<qint64>(r.next() % static_cast<std::uint64_t>(span + 1)));
}

const Place& placeByZip(const char* zip) {
    for (const Place& p : Places())
        if (qstrcmp(p.zip, zip) == 0) return p;
    // An unknown postal code falls back to the first place, so callers always get a valid
    // reference as long as the catalog has an entry.
    return Places()[0];
}

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Makes a name fit for an e-mail address. Lowercasing comes first, so the cases need only small
// letters, and spaces are dropped: "Đorđević" becomes "djordjevic".
QString asciiFold(const QString& s) {
    QString out;
    for (QChar c : s.toLower()) {
        switch (c.unicode()) {
        case u'č':
        case u'ć': out += 'c'; break;
        case u'đ': out += "dj"; break;
        case u'š': out += 's'; break;
        case u'ž': out += 'z'; break;
        case u' ': break;
        default: out += c;
        }
    }
    return out;
}

// Serbian bank account: bank (3), party (13), control (2) by ISO 7064 mod 97-10.
QString bankAccount(Random& r, const char* bank) {
    // The first five of the 13 digits are zeros and the other eight are random.
    QString party;
    for (int i = 0; i < 13; ++i) party += QChar('0' + (i < 5 ? 0 : r.between(0, 9)));
    const QString digits = QString::fromLatin1(bank) + party;
    // The remainder is carried digit by digit, which keeps it small enough for an int. It lies in
    // 0..96, so the control number lies in 2..98 and is padded to two digits: remainder 5 gives
    // 93, remainder 96 gives 02. The complete account number then leaves remainder 1 when divided
    // by 97.
    int rem = 0;
    for (QChar c : digits + "00") rem = (rem * 10 + (c.unicode() - '0')) % 97;
    return QString("%1-%2-%3").arg(QString::fromLatin1(bank), party).arg(98 - rem, 2, 10, QChar('0'));
}

QString phone(Random& r) {
    return QString("06%1/%2-%3").arg(r.between(0, 9)).arg(r.between(100, 999)).arg(r.between(1000, 9999));
}

// Days of service split the simple way: 365-day years and 30-day months.
void splitDays(qint64 total, int& years, int& months, int& days) {
    // For 800 days this gives 2 years, and the remaining 70 days give 2 months and 10 days. The
    // month part can reach 12, since 364 days give 0 years, 12 months and 4 days.
    years = static_cast<int>(total / 365);
    months = static_cast<int>(total % 365 / 30);
    days = static_cast<int>(total % 365 % 30);
}

}  // namespace

Random::Random(std::uint64_t seed) : state_(seed) {}

// splitmix64: fixed arithmetic, identical on every platform.
std::uint64_t Random::next() {
    // The state moves by a fixed step on each call and wraps at 64 bits, so the seed and the
    // number of earlier draws alone determine the next value.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::between(int low, int high) {
    // Needs low <= high. between(160, 184) takes the remainder by 25 and so yields 160 to 184.
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
}

// Uses one draw whatever the outcome; chance(5) holds for 0 to 4 out of 0 to 99.
bool Random::chance(int percent) { return between(0, 99) < percent; }

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power -53,
// so the result stays below 1.
double Random::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// A negative count acts as 0. The width fits the highest employee number, so the codes of one run
// are equally long and sort as text in numeric order: 50 employees get 001 to 050.
DemoGenerator::DemoGenerator(int employees, std::uint64_t seed)
    : count_(std::max(0, employees)),
      codeWidth_(std::max(3, static_cast<int>(QString::number(std::max(1, employees)).size()))),
      random_(seed) {}

const std::vector<QString>& DemoGenerator::EmployeeColumns() { return kEmployeeColumns; }

// Found by name once and then kept, so the position follows the column list when that changes.
int DemoGenerator::ZoneColumn() {
    static const int index =
        static_cast<int>(std::find(kEmployeeColumns.begin(), kEmployeeColumns.end(), "employeetransportzoneid") -
                         kEmployeeColumns.begin());
    return index;
}

// DDMMYYY RR BBB K: birth date, region, serial (000-499 men, 500-999 women), check digit.
QString DemoGenerator::identityNumber(const QDate& birth, int region, bool male) {
    // Born on 5 March 1987 in region 71 gives "050398771"; the year keeps its last three digits,
    // so 2005 becomes "005".
    const QString head = QString("%1%2%3%4")
                             .arg(birth.day(), 2, 10, QChar('0'))
                             .arg(birth.month(), 2, 10, QChar('0'))
                             .arg(birth.year() % 1000, 3, 10, QChar('0'))
                             .arg(region, 2, 10, QChar('0'));
    const int base = male ? 0 : 500;
    int serial = random_.between(0, 499);
    // Starts at a random serial and steps on with wraparound, 499 being followed by 0, so each of
    // the 500 serials for that sex is tried at most once.
    for (int attempt = 0; attempt < 500; ++attempt, serial = (serial + 1) % 500) {
        const QString first12 = head + QString("%1").arg(base + serial, 3, 10, QChar('0'));
        const int check = IdentityCheckDigit(first12);
        // A negative check value cannot be written as a digit, so the serial is passed over.
        if (check < 0) continue;
        const QString number = first12 + QChar('0' + check);
        // The insert tests and reserves the number in one step. Leading zeros vanish in the set's
        // numeric form, but with a fixed length of 13 digits no two numbers collide; the returned
        // text keeps them.
        if (identities_.insert(number.toULongLong()).second) return number;
    }
    return {};  // every serial of that day and region taken: the caller picks another day
}

// Builds earlier employment backwards from the hiring date, so periods never overlap each other or
// the present job. The rows go to the generator's lists under the employee's position; the output
// arguments receive only the service that counts, and are 0 without any.
void DemoGenerator::history(int employee, const QDate& adulthood, const QDate& hired, int& years, int& months,
                            int& days) {
    years = months = days = 0;
    qint64 counted = 0;
    if (random_.chance(40)) {
        const int periods = random_.between(1, 3);
        QDate cursor = hired.addDays(-random_.between(1, 90));
        std::vector<PreviousWorking> rows;
        for (int p = 0; p < periods; ++p) {
            const QDate end = cursor;
            const QDate start = end.addDays(-random_.between(90, 2500));
            // A period that would begin before adulthood ends the walk, so an employee may get
            // fewer periods than drawn, or none.
            if (start < adulthood) break;
            PreviousWorking w{employee, {}, start, end, false, false, {}};
            const int kind = random_.between(0, 99);
            // Of 100 rolls, 15 give the related company, 7 an empty employer, 6 a null one and 72
            // another employer. Empty and null are kept apart in the data, yet both count as
            // service below.
            if (kind < 15) {
                w.employer = u(RelatedCompany());
                w.related = true;
            } else if (kind < 22) {
                w.employer = QString("");
            } else if (kind < 28) {
                w.employer = QVariant();
            } else {
                w.employer = u(pick(random_, OtherEmployers()));
            }
            if (random_.chance(5)) {
                w.contribution4 = true;
                w.contribution4months = random_.between(1, 12);
            }
            // Periods that count for this employer: related company or no employer named.
            if (w.related || w.employer.isNull() || w.employer.toString().trimmed().isEmpty())
                counted += start.daysTo(end) + 1;
            rows.push_back(w);
            cursor = start.addDays(-random_.between(1, 120));
        }
        // The walk went from newest to oldest; reversing stores each employee's periods in date
        // order.
        std::reverse(rows.begin(), rows.end());
        previousWorking_.insert(previousWorking_.end(), rows.begin(), rows.end());
    }
    // Both end days were counted, so a single period from 1 to 31 January comes to 31 days, or 1
    // month and 1 day.
    splitDays(counted, years, months, days);

    if (random_.chance(10)) {
        const int monthsBack = random_.between(3, 12);
        // Covers the full months just before the month of hiring: hired on 17 May with 3 months
        // back gives February, March and April.
        QDate month = QDate(hired.year(), hired.month(), 1).addMonths(-monthsBack);
        for (int m = 0; m < monthsBack; ++m, month = month.addMonths(1)) {
            const int hours = random_.between(160, 184);
            // The price is rounded before it is multiplied, so the stored value matches the stored
            // hours and price.
            const double price = round2(250.0 + random_.unit() * 1250.0);
            averageValues_.push_back({employee, month.year(), month.month(), hours, round2(hours * price), price});
        }
    }
}

bool DemoGenerator::next(std::vector<QVariant>& row) {
    // Returns before any draw and leaves the caller's row as it was.
    if (produced_ >= count_) return false;
    const int index = produced_++;
    Random& r = random_;

    const bool male = r.chance(50);
    const QString first = u(pick(r, male ? MaleFirstNames() : FemaleFirstNames()));
    const QString last = u(pick(r, LastNames()));
    // A quarter of the staff lives in Beograd, a tenth in Novi Sad.
    const int placeRoll = r.between(0, 99);
    const Place& place = placeRoll < 25   ? placeByZip("11000")
                         : placeRoll < 35 ? placeByZip("21000")
                                          : pick(r, Places());
    // Works only because place refers into the array behind Places(). The index becomes the
    // community code, so index 7 gives "107".
    const std::size_t placeIndex = static_cast<std::size_t>(&place - Places().data());

    QDate birth;
    QString identity;
    // An empty identity means that the serials for that day, region and sex are used up, so
    // another birth date is drawn.
    while (identity.isEmpty()) {
        birth = dayBetween(r, QDate(1960, 1, 1), QDate(2005, 6, 30));
        identity = identityNumber(birth, place.region, male);
    }
    const QDate adulthood = birth.addYears(18);
    // The latest birth date, 30 June 2005, makes adulthood 30 June 2023 at the latest, so this
    // range is never empty. Stopping 30 days before the reference date also leaves room for the
    // earliest leaving date, 30 days after hiring.
    const QDate hired = dayBetween(r, std::max(adulthood, QDate(1990, 1, 1)), kReferenceDate.addDays(-30));

    int state = Employed;
    // Rolls 4 to 6 mean maternity leave for women; for men they fall through to unpaid leave,
    // which both sexes also get on 7 and 8. Rolls 9 to 14 mean the employee has left.
    const int stateRoll = r.between(0, 99);
    if (stateRoll < 4)
        state = SickLeave;
    else if (stateRoll < 7 && !male)
        state = MaternityLeave;
    else if (stateRoll < 9)
        state = UnpaidLeave;
    else if (stateRoll < 15)
        state = Left;
    const bool left = state == Left;
    // Still employed: the end date equals the start date.
    const QDate until = left ? dayBetween(r, hired.addDays(30), kReferenceDate) : hired;

    const CodedText& education = pick(r, Educations());
    const CodedText& vocation = pick(r, Vocations());
    const OrgUnit& org = pick(r, OrgUnits());
    const CodedText& bank = pick(r, Banks());
    const QString city = u(place.city);
    // Used only up to 20 characters, that is for city names of up to 17; a longer one gets a fixed
    // issuer in the row below.
    const QString issuer = QString("PU ") + city;

    // Ranges from 60,000 to 400,000 in steps of 100; net is a fixed share, so 100,000 gives
    // 70,130.
    const double gross = 60000.0 + r.between(0, 3400) * 100.0;
    const double net = round2(gross * 0.7013);
    const int age = birth.daysTo(kReferenceDate) / 365;
    const bool married = r.chance(age > 28 ? 60 : 20);

    int prevYears = 0, prevMonths = 0, prevDays = 0;
    history(index, adulthood, hired, prevYears, prevMonths, prevDays);

    QVariant school, profile, graduation;
    // The prefix test also takes longer codes such as "VII", while "IV" is compared whole. With
    // other codes the three school fields stay null.
    if (QByteArray(education.code).startsWith("VI")) {
        static const char* const faculties[][2] = {
            {"Ekonomski fakultet", "diplomirani ekonomista"},
            {"Elektrotehnički fakultet", "diplomirani inženjer elektrotehnike"},
            {"Pravni fakultet", "diplomirani pravnik"},
            {"Mašinski fakultet", "diplomirani mašinski inženjer"},
            {"Viša poslovna škola", "ekonomista"},
        };
        const auto& f = faculties[r.between(0, 4)];
        school = u(f[0]);
        profile = u(f[1]);
        // Four to eight years after the eighteenth birthday, but never later than the hiring date.
        graduation = std::min(adulthood.addYears(r.between(4, 8)), hired);
    } else if (QByteArray(education.code) == "IV") {
        static const char* const schools[][2] = {
            {"Ekonomska škola", "ekonomski tehničar"},
            {"Tehnička škola", "mašinski tehničar"},
            {"Gimnazija", "opšti smer"},
            {"Medicinska škola", "medicinski tehničar"},
        };
        const auto& s = schools[r.between(0, 3)];
        school = u(s[0]);
        profile = u(s[1]);
        graduation = std::min(adulthood, hired);
    }

    // The three pension fields are either all set or all null.
    QVariant pensionName, pensionAccount, pensionCode;
    if (r.chance(10)) {
        pensionName = QString("DPF Sloga");
        pensionAccount = bankAccount(r, "150");
        pensionCode = QString("97 %1").arg(identity.left(10));
    }

    QVariant contactPerson, contactRelation, contactPhone;
    if (r.chance(30)) {
        static const char* const relations[] = {"Supružnik", "Majka", "Otac", "Brat", "Sestra"};
        const bool contactMale = r.chance(50);
        contactPerson = u(pick(r, contactMale ? MaleFirstNames() : FemaleFirstNames())) + ' ' + last;
        contactRelation = u(relations[r.between(0, 4)]);
        contactPhone = phone(r);
    }

    // Holds a position in Zones(), not a database key; FillDemoData replaces it after the zones
    // are stored.
    const QVariant zone = r.chance(60) ? QVariant(r.between(0, static_cast<int>(Zones().size()) - 1)) : QVariant();
    const QString yes = "Y", no = "N";

    // A braced list is evaluated from left to right, so the draws inside it happen in column
    // order. Only the first employee gets "Y" in the employer column.
    row = {
        left ? no : yes,                                                     // active
        QString("%1 %2").arg(u(pick(r, Streets()))).arg(r.between(1, 180)),  // address
        birth,
        r.between(0, 99) < 40 ? 0 : r.between(1, 3),  // children
        city,
        QString("%1").arg(index + 1, codeWidth_, 10, QChar('0')),       // code
        QString("%1").arg(r.between(0, 999999999), 9, 10, QChar('0')),  // regcode
        issuer.size() <= 20 ? issuer : QString("MUP Srbije"),
        round2(1.0 + r.unit() * 3.5),  // coefficient
        u(education.text),
        asciiFold(first) + '.' + asciiFold(last) + "@primer.rs",
        first,
        last,
        QString(married ? "m" : "s"),
        r.chance(5) ? yes : no,  // minsalary
        phone(r),
        u(vocation.text),
        hired,
        until,
        QString::fromLatin1(place.zip),
        bankAccount(r, bank.code),
        u(bank.text),
        index == 0 ? yes : no,  // employer
        prevYears,
        prevMonths,
        prevDays,
        city,  // community
        identity,
        u(org.unit),
        u(org.subunit),
        state,
        gross,
        net,
        QString("%1").arg(100 + static_cast<int>(placeIndex), 3, 10, QChar('0')),  // communitycode
        1.0,                                                                       // netcoefficient
        round2(net * (0.9 + r.unit() * 0.2)),                                      // averagesalaryvalue
        pensionName,
        pensionAccount,
        pensionCode,
        QString(male ? "m" : "f"),
        QString(r.chance(97) ? "Srbija" : "Crna Gora"),
        QString::fromLatin1(education.code),
        QString::fromLatin1(vocation.code),
        zone,
        u(r.chance(75) ? "Neodređeno" : "Određeno"),
        hired,                      // startworkingdate
        u(pick(r, Places()).city),  // birthplace
        contactPerson,
        contactRelation,
        contactPhone,
        school,
        profile,
        graduation,
    };

    if (r.chance(5)) {
        std::int64_t code;
        // Draws ten-digit codes until one is new to this generator, so the number of draws can
        // vary.
        do code = 1000000000LL + static_cast<std::int64_t>(r.next() % 9000000000ull);
        while (!cardCodes_.insert(code).second);
        // The name carries the employee's 1-based number, K00001 for the first, and the card is
        // inactive once its holder has left.
        cards_.push_back({index, code, QString("K%1").arg(index + 1, 5, 10, QChar('0')), !left});
    }
    return true;
}

}  // namespace ovintra::hostdb::demo
