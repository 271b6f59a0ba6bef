// Demo data written to each engine: complete, consistent, deterministic, and
// never added twice.

#include "TestDatabase.h"
#include "hostdb/DemoData.h"
#include "hostdb/DemoGenerator.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QStringList>

#include <set>

using namespace ovintra;
using namespace ovintra::hostdb;

namespace {

// Fills fresh databases with generated personnel data and checks the result with plain SQL, on
// whichever engine the parameter names. Each test creates the schema before a fill that should
// succeed, because filling without one is refused. Small helpers turn query results into numbers,
// lists of text or one hash over the personnel tables, and the hash is what lets whole databases
// be compared. The tests cover consistency, repeatability by seed, refusal without side effects,
// and reference data that leaves filled tables alone.
class DemoDataOnEngine : public test::EngineTest {};

QString str(const db::Cursor& c, int i) {
    const std::string_view v = c.Text(i);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// Gives -1 if the query returns no row, so that a missing result cannot pass for the 0 the orphan
// checks expect.
std::int64_t count(db::TZConnection& conn, const QString& sql) {
    auto c = conn.OpenCursor(sql);
    return c->Next() ? c->Int64(0) : -1;
}

// Reads the first column alone. A NULL becomes a null QString, which compares equal to an empty
// one, so these lists cannot tell the two apart.
std::vector<QString> column(db::TZConnection& conn, const QString& sql) {
    std::vector<QString> out;
    auto c = conn.OpenCursor(sql);
    while (c->Next()) out.push_back(c->IsNull(0) ? QString() : str(*c, 0));
    return out;
}

// Every row of the personnel tables without the generated keys, keys of owners
// replaced by the owner's code.
QByteArray fingerprint(db::TZConnection& conn) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The rows are ordered by codes, dates and card codes, not by generated keys. Without a fixed
    // order the same data could hash differently.
    for (const char* sql :
         {"SELECT e.*, z.name FROM employee e LEFT JOIN employeetransportzone z "
          "ON z.employeetransportzoneid = e.employeetransportzoneid ORDER BY e.code",
          "SELECT e.code, p.* FROM employeepreviousworking p JOIN employee e ON e.employeeid = p.employeeid "
          "ORDER BY e.code, p.workingstartdate",
          "SELECT e.code, a.* FROM employeepreviousaveragevalue a JOIN employee e ON e.employeeid = a.employeeid "
          "ORDER BY e.code, a.year, a.month",
          "SELECT e.code, c.* FROM employeecard c JOIN employee e ON e.employeeid = c.employeeid ORDER BY "
          "c.cardcode"}) {
        auto c = conn.OpenCursor(sql);
        while (c->Next())
            for (int i = 0; i < c->ColumnCount(); ++i) {
                const QString name = c->Column(i).name.toLower();
                // Skips every column whose name ends in "id", such as employeeid, because key
                // values may differ between equal databases. The personalidentificator column does
                // not end that way and stays in the hash.
                if (name.endsWith("id")) continue;
                // NULL gets a mark of its own, so it hashes differently from an empty text.
                hash.addData(c->IsNull(i) ? QByteArray("<null>") : str(*c, i).toUtf8());
                // The separator keeps neighbouring values apart: without it "ab" and "c" would
                // hash the same as "a" and "bc".
                hash.addData(QByteArray("|"));
            }
    }
    return hash.result();
}

}  // namespace

TEST_P(DemoDataOnEngine, FillsEveryTableConsistently) {
    auto conn = NewConnection();
    CreateSchema(*conn);
    const DemoSummary s = FillDemoData(*conn, 200, 42);
    EXPECT_EQ(s.employees, 200);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 200);
    EXPECT_GT(s.previousWorking, 0);
    EXPECT_GT(s.averageValues, 0);
    EXPECT_EQ(s.users, 1);

    const auto codes = column(*conn, "SELECT code FROM employee ORDER BY employeeid");
    // Codes count up from one in the order of the keys, padded to three digits: the first is "001"
    // and the last of the 200 is "200".
    for (std::size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(codes[i], QString("%1").arg(i + 1, 3, 10, QChar('0')));

    const auto ids = column(*conn, "SELECT personalidentificator FROM employee");
    // A set drops duplicates, so equal sizes mean that no two employees share a number.
    EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const QString& id : ids) {
        ASSERT_EQ(id.size(), 13);
        // The thirteenth digit must equal the check digit worked out from the first twelve.
        ASSERT_EQ(demo::IdentityCheckDigit(id.left(12)), id.right(1).toInt()) << id.toStdString();
    }

    EXPECT_EQ(column(*conn, "SELECT workingstateid FROM workingstate ORDER BY workingstateid"),
              (std::vector<QString>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(*conn, "SELECT description FROM workingstate WHERE workingstateid = 1"),
              std::vector<QString>{"Zaposlen"});
    EXPECT_GE(count(*conn, "SELECT COUNT(DISTINCT zip) FROM zipcityframe"), 50);
    EXPECT_EQ(column(*conn, "SELECT city FROM zipcityframe WHERE zip = '11000'"), std::vector<QString>{"Beograd"});
    EXPECT_EQ(column(*conn, "SELECT city FROM zipcityframe WHERE zip = '15000'"),
              std::vector<QString>{QString::fromUtf8("Šabac")});
    EXPECT_GE(count(*conn, "SELECT COUNT(*) FROM employeetransportzone"), 3);

    // References resolve, every employee's state exists, active staff are still employed.
    for (const char* orphan :
         {"SELECT COUNT(*) FROM employeepreviousworking p LEFT JOIN employee e ON e.employeeid = p.employeeid "
          "WHERE e.employeeid IS NULL",
          "SELECT COUNT(*) FROM employeepreviousaveragevalue a LEFT JOIN employee e ON e.employeeid = a.employeeid "
          "WHERE e.employeeid IS NULL",
          "SELECT COUNT(*) FROM employeecard c LEFT JOIN employee e ON e.employeeid = c.employeeid "
          "WHERE e.employeeid IS NULL",
          "SELECT COUNT(*) FROM employee e LEFT JOIN employeetransportzone z "
          "ON z.employeetransportzoneid = e.employeetransportzoneid "
          "WHERE e.employeetransportzoneid IS NOT NULL AND z.employeetransportzoneid IS NULL",
          "SELECT COUNT(*) FROM employee e LEFT JOIN workingstate w ON w.workingstateid = e.workingstateid "
          "WHERE w.workingstateid IS NULL",
          "SELECT COUNT(*) FROM employee WHERE active = 'y' AND workingtodate <> workingfromdate",
          "SELECT COUNT(*) FROM employee WHERE active = 'n' AND workingstateid <> 5",
          "SELECT COUNT(*) FROM employeepreviousworking p JOIN employee e ON e.employeeid = p.employeeid "
          "WHERE p.workingenddate >= e.workingfromdate OR p.workingstartdate > p.workingenddate"}) {
        SCOPED_TRACE(orphan);
        // Each query counts rows that break a rule. In the LEFT JOINs a missing partner shows up
        // as NULL; the others compare dates or states, for instance that active staff have an end
        // date equal to their start date.
        EXPECT_EQ(count(*conn, orphan), 0);
    }
    // Without inactive employees the rule that they have state 5 would hold for lack of rows to
    // test.
    EXPECT_GT(count(*conn, "SELECT COUNT(*) FROM employee WHERE active = 'n'"), 0);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser WHERE login = 'operator'"), 1);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostsettings"), 0);
}

TEST_P(DemoDataOnEngine, SameSeedSameRows) {
    auto a = NewConnection();
    CreateSchema(*a);
    FillDemoData(*a, 150, 5);
    // The second and third fills get databases of their own, as a filled one refuses more demo
    // data.
    auto b = db::TZConnection::FromUrl(test::NewDatabaseUrl(engine()));
    b->Connect();
    CreateSchema(*b);
    FillDemoData(*b, 150, 5);
    auto c = db::TZConnection::FromUrl(test::NewDatabaseUrl(engine()));
    c->Connect();
    CreateSchema(*c);
    // Same number of employees, different seed: the unequal hash below shows that the seed shapes
    // the data, and that the hash notices it.
    FillDemoData(*c, 150, 6);
    EXPECT_EQ(fingerprint(*a), fingerprint(*b));
    EXPECT_NE(fingerprint(*a), fingerprint(*c));
}

TEST_P(DemoDataOnEngine, RefusesWhereItDoesNotBelongAndChangesNothing) {
    auto conn = NewConnection();
    EXPECT_THROW(FillDemoData(*conn, 10, 1), SchemaError);  // no schema
    // The refused fill must not create tables on its own.
    EXPECT_TRUE(UserTables(*conn).empty());

    CreateSchema(*conn);
    EXPECT_THROW(FillDemoData(*conn, -1, 1), db::ValidationError);
    // One below zero and one above the maximum are both refused. The fill that follows succeeds,
    // so neither attempt left data that would block it.
    EXPECT_THROW(FillDemoData(*conn, kMaxDemoEmployees + 1, 1), db::ValidationError);
    FillDemoData(*conn, 20, 1);
    const QByteArray before = fingerprint(*conn);
    EXPECT_THROW(FillDemoData(*conn, 20, 1), SchemaError);
    EXPECT_EQ(fingerprint(*conn), before);
    // The fingerprint does not read workingstate or hostuser, so rows added there by the refused
    // second fill would show up only in these counts.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM workingstate"), 5);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser"), 1);
}

TEST_P(DemoDataOnEngine, ReferenceDataGoesOnlyIntoEmptyTables) {
    auto conn = NewConnection();
    CreateSchema(*conn);
    // A single row is enough to make the table count as filled: none of the usual five states is
    // added, while the empty table of places still gets its rows.
    conn->ExecSQL("INSERT INTO workingstate (code, description) VALUES ('01', 'Radi')");
    const DemoSummary s = FillReferenceData(*conn);
    EXPECT_EQ(s.workingStates, 0);
    EXPECT_GE(s.places, 50);
    EXPECT_EQ(column(*conn, "SELECT description FROM workingstate"), std::vector<QString>{"Radi"});
    // By now the places are there too, so a second call adds none.
    EXPECT_EQ(FillReferenceData(*conn).places, 0);
}

OVINTRA_INSTANTIATE_ENGINES(DemoDataOnEngine);
