// The demo generator without a database: determinism, codes, identity numbers,
// and values that the tables accept.

#include "hostdb/DemoCatalog.h"
#include "hostdb/DemoGenerator.h"
#include "hostdb/HostSchema.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

#include <set>

using namespace ovintra::hostdb;
using namespace ovintra::hostdb::demo;

namespace {

// Runs a generator to its end and returns the rows. The generator lives on in a static, so that
// the caller can still read its previous periods and average values through keep. The next call
// replaces it, and a pointer from an earlier call must not be used after that.
std::vector<std::vector<QVariant>> generate(int n, std::uint64_t seed, DemoGenerator** keep = nullptr) {
    static std::unique_ptr<DemoGenerator> last;
    last = std::make_unique<DemoGenerator>(n, seed);
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> row;
    while (last->next(row)) rows.push_back(row);
    if (keep) *keep = last.get();
    return rows;
}

// The name must be one of the generator's columns. For an unknown name the result is the number of
// columns, one past the last valid index of a row.
int column(const char* name) {
    const auto& cols = DemoGenerator::EmployeeColumns();
    return static_cast<int>(std::find(cols.begin(), cols.end(), QString(name)) - cols.begin());
}

QString text(const std::vector<QVariant>& row, const char* name) { return row[column(name)].toString(); }

}  // namespace

TEST(DemoGenerator, SameSeedGivesSameRowsAndAnotherSeedOthers) {
    DemoGenerator* g1 = nullptr;
    const auto a = generate(300, 7, &g1);
    // The sizes are copied now because the second generate call destroys the generator g1 points
    // to.
    const auto aPrevious = g1->previousWorking().size();
    const auto aAverage = g1->averageValues().size();
    DemoGenerator* g2 = nullptr;
    const auto b = generate(300, 7, &g2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(aPrevious, g2->previousWorking().size());
    EXPECT_EQ(aAverage, g2->averageValues().size());
    EXPECT_NE(a, generate(300, 8));
}

TEST(DemoGenerator, CodesCountFromOneAtTheWidthTheCountNeeds) {
    struct Case {
        int count;
        const char* first;
        const char* last;
    };
    // The cases sit on both sides of each step in width: 999 still fits the minimum of three
    // digits, 1000 needs four and 10000 five. The first code is padded to the same width as the
    // last.
    for (const Case c : {Case{1, "001", "001"}, Case{200, "001", "200"}, Case{999, "001", "999"},
                         Case{1000, "0001", "1000"}, Case{10000, "00001", "10000"}}) {
        SCOPED_TRACE(c.count);
        const auto rows = generate(c.count, 1);
        // Must stop the test on failure, since front and back below need at least one row.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(text(rows.front(), "code"), c.first);
        EXPECT_EQ(text(rows.back(), "code"), c.last);
    }
    EXPECT_TRUE(generate(0, 1).empty());
}

TEST(DemoGenerator, IdentityNumbersAreUniqueValidAndMatchTheEmployee) {
    // With this many rows shared birth dates are practically certain, so the digits after the date
    // have to keep the numbers apart.
    const auto rows = generate(30000, 3);
    std::set<QString> seen;
    for (const auto& row : rows) {
        const QString id = text(row, "personalidentificator");
        ASSERT_EQ(id.size(), 13) << id.toStdString();
        ASSERT_TRUE(seen.insert(id).second) << "duplicate " << id.toStdString();
        ASSERT_EQ(IdentityCheckDigit(id.left(12)), id.right(1).toInt()) << id.toStdString();
        const QDate birth = row[column("birthdate")].toDate();
        // Day, month and the last three digits of the year: 1 January 1990 gives "0101990".
        EXPECT_EQ(id.left(7), birth.toString("ddMM") + QString::number(birth.year()).right(3));
        // Digits 10 to 12 are a serial that also carries the sex, below 500 for men. In
        // "0101990710011" they are "001", so the row must say "m".
        const bool male = id.mid(9, 3).toInt() < 500;
        EXPECT_EQ(text(row, "sex"), male ? "m" : "f") << id.toStdString();
    }
}

TEST(DemoGenerator, EveryValueFitsItsColumn) {
    DemoGenerator* g = nullptr;
    const auto rows = generate(5000, 11, &g);
    const Table& employee = HostTable("employee");
    QStringEncoder cp1250("windows-1250");
    ASSERT_TRUE(cp1250.isValid());
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), DemoGenerator::EmployeeColumns().size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Values are matched to the schema by column name, so the generator's column order
            // need not follow the table's.
            const Column* c = employee.column(DemoGenerator::EmployeeColumns()[i]);
            ASSERT_NE(c, nullptr) << DemoGenerator::EmployeeColumns()[i].toStdString();
            if (c->required) {
                EXPECT_FALSE(row[i].isNull()) << c->name.toStdString();
            }
            // The width applies to text alone, and a NULL has no length to measure.
            if (c->kind != Kind::Text || row[i].isNull()) continue;
            const QString v = row[i].toString();
            EXPECT_LE(v.size(), c->width) << c->name.toStdString() << " " << v.toStdString();
            (void)cp1250.encode(v);
            EXPECT_FALSE(cp1250.hasError()) << v.toStdString();
        }
        const QDate from = row[column("workingfromdate")].toDate();
        const QDate to = row[column("workingtodate")].toDate();
        EXPECT_LT(from, kReferenceDate);
        // Still employed: the end date equals the start date; the ones who left have an end after it.
        if (text(row, "active") == "Y") {
            EXPECT_EQ(to, from);
        } else {
            EXPECT_GT(to, from);
            // Only the state for those who left goes with an inactive row; the demo data test on
            // the engines checks the same rule in SQL.
            EXPECT_EQ(row[column("workingstateid")].toInt(), static_cast<int>(Left));
        }
    }
    for (const PreviousWorking& w : g->previousWorking()) {
        EXPECT_LE(w.start, w.end);
        // The employee field is an index into the generated rows, not a code. A previous period
        // has to end before the current employment starts.
        EXPECT_LT(w.end, rows[static_cast<std::size_t>(w.employee)][column("workingfromdate")].toDate());
        if (!w.employer.isNull()) {
            EXPECT_LE(w.employer.toString().size(), 100);
        }
    }
}

TEST(DemoGenerator, DataLooksLikeASerbianStaff) {
    DemoGenerator* g = nullptr;
    const auto rows = generate(2000, 5, &g);
    QString names;
    std::set<QString> contracts;
    std::set<int> states;
    int withZone = 0;
    for (const auto& row : rows) {
        names += text(row, "firstname") + text(row, "lastname");
        contracts.insert(text(row, "contracttype"));
        states.insert(row[column("workingstateid")].toInt());
        withZone += row[column("employeetransportzoneid")].isNull() ? 0 : 1;
    }
    // The search is case-sensitive, so each letter must occur in lower case somewhere in the
    // joined names.
    for (const QChar letter : QString::fromUtf8("čćđšž")) {
        EXPECT_TRUE(names.contains(letter)) << static_cast<int>(letter.unicode());
    }
    EXPECT_EQ(contracts, (std::set<QString>{QString::fromUtf8("Neodređeno"), QString::fromUtf8("Određeno")}));
    EXPECT_EQ(states, (std::set<int>{1, 2, 3, 4, 5}));
    // Both bounds matter: some employees must have a transport zone and some must have none.
    EXPECT_GT(withZone, 0);
    EXPECT_LT(withZone, 2000);

    // Employers of previous periods: the related company, other employers and none.
    int related = 0, other = 0, none = 0;
    for (const PreviousWorking& w : g->previousWorking()) {
        // The related flag is tested first, so such a period counts as related whatever its
        // employer text holds. A null and an empty employer both count as none.
        if (w.related)
            ++related;
        else if (w.employer.isNull() || w.employer.toString().isEmpty())
            ++none;
        else
            ++other;
    }
    EXPECT_GT(related, 0);
    EXPECT_GT(other, 0);
    EXPECT_GT(none, 0);
    EXPECT_FALSE(g->averageValues().empty());
    EXPECT_GE(Places().size(), 50u);
}
