// Several clerks on one database, each with a connection and a data module of
// their own: the same field is never overwritten unseen, different fields
// merge, the history rows are guarded the same way, and new employees get
// distinct codes even when clerks store them at the same moment.

#include "ModuleTestSupport.h"
#include "TestDatabase.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/EmployeeLogin.h"
#include "platform/db/UpdateConflict.h"

#include <gmock/gmock.h>

#include <QSet>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ovintra;
using namespace ovintra::hresources;
using ::testing::HasSubstr;

namespace {

const char kEmployees[] =
    "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
    "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid ORDER BY e.code";

struct TClerk {
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<THResourcesDM> dm;

    explicit TClerk(std::unique_ptr<db::TZConnection> connection)
        : conn(std::move(connection)), dm(std::make_unique<THResourcesDM>()) {
        dm->SetZConnection(conn.get());
        dm->EmployeeZQ->SetSQL(kEmployees);
        dm->EmployeeZQ->Open();
    }
    // A new employee that passes every rule, with the code the module proposes.
    void AppendEmployee(const QString& identity) const {
        dm->EmployeeZQ->Append();
        dm->EmployeeZQfirstname->SetAsString("Mila");
        dm->EmployeeZQlastname->SetAsString("Jović");
        dm->EmployeeZQpersonalidentificator->SetAsString(identity);
        dm->EmployeeZQcommunitycode->SetAsString("101");
    }
};

class ClerksTest : public hrtest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddEmployee("001", "Petrović", "0101980710005");
        a = std::make_unique<TClerk>(NewConnection());
        b = std::make_unique<TClerk>(NewConnection());
    }
    QString Stored(const QString& column, const QString& where = "code = '001'") {
        auto c = Conn().OpenCursor("SELECT " + column + " FROM employee WHERE " + where);
        if (!c->Next() || c->IsNull(0)) return {};
        const auto t = c->Text(0);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    std::unique_ptr<TClerk> a, b;
};

TEST_P(ClerksTest, TheSameFieldIsAConflictDifferentFieldsMerge) {
    b->dm->EmployeeZQ->Edit();
    b->dm->EmployeeZQlastname->SetAsString("Jovanović");
    b->dm->EmployeeZQdescription->SetAsString("od B");
    b->dm->EmployeeZQ->Post();

    a->dm->EmployeeZQ->Edit();
    a->dm->EmployeeZQlastname->SetAsString("Janković");
    a->dm->EmployeeZQaddress->SetAsString("Njegoševa 3");
    try {
        a->dm->EmployeeZQ->Post();
        FAIL() << "B's last name was overwritten";
    } catch (const db::UpdateConflictError& e) {
        ASSERT_EQ(e.Conflicts().size(), 1u);
        EXPECT_THAT(e.message().toStdString(), HasSubstr("Prezime: drugi korisnik je upisao „Jovanović“"));
        a->dm->EmployeeZQ->ResolveConflict(e, db::TConflictChoice::TakeTheirs);
    }
    a->dm->EmployeeZQ->Post();  // A's address, with B's last name and description
    EXPECT_EQ(Stored("lastname"), "Jovanović");
    EXPECT_EQ(Stored("description"), "od B");
    EXPECT_EQ(Stored("address"), "Njegoševa 3");
    EXPECT_EQ(a->dm->EmployeeZQlastname->AsString(), "Jovanović");
}

TEST_P(ClerksTest, HistoryRowsAreGuardedToo) {
    const int employee = Stored("employeeid").toInt();
    Conn().ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, "
        "relatedcompany, contribution4) VALUES (:e, 'Prvi', :d, :d, 'N', 'N')",
        {{"e", employee}, {"d", QDate(2010, 1, 1)}});
    for (TClerk* clerk : {a.get(), b.get()}) {
        clerk->dm->EmployeePreviousWorkingZQ->ParamByName("idemployee").SetAsInteger(employee);
        clerk->dm->EmployeePreviousWorkingZQ->Open();
    }
    b->dm->EmployeePreviousWorkingZQ->Edit();
    b->dm->EmployeePreviousWorkingZQemployer->SetAsString("Drugi");
    b->dm->EmployeePreviousWorkingZQ->Post();
    a->dm->EmployeePreviousWorkingZQ->Edit();
    a->dm->EmployeePreviousWorkingZQemployer->SetAsString("Treći");
    EXPECT_THROW(a->dm->EmployeePreviousWorkingZQ->Post(), db::UpdateConflictError);
    a->dm->EmployeePreviousWorkingZQ->Cancel();
    EXPECT_THROW(a->dm->EmployeePreviousWorkingZQ->Delete(), db::UpdateConflictError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking WHERE employer = 'Drugi'"), 1);
}

TEST_P(ClerksTest, AProposedCodeTakenMeanwhileMovesOn) {
    a->AppendEmployee("0202980715008");
    b->AppendEmployee("0303980715001");
    ASSERT_EQ(a->dm->EmployeeZQcode->AsString(), "002");
    ASSERT_EQ(b->dm->EmployeeZQcode->AsString(), "002");
    b->dm->EmployeeZQ->Post();
    a->dm->EmployeeZQ->Post();
    EXPECT_EQ(a->dm->EmployeeZQcode->AsString(), "003");
    EXPECT_EQ(Stored("lastname", "code = '003'"), "Jović");
    // A code typed by hand is the clerk's choice: refused, naming the holder.
    a->AppendEmployee("0404980715004");
    a->dm->EmployeeZQcode->SetAsString("002");
    try {
        a->dm->EmployeeZQ->Post();
        FAIL() << "a duplicate code was stored";
    } catch (const db::ValidationError& e) {
        EXPECT_EQ(e.message(), "Kod već ima zaposleni Jović Mila (002)");
    }
    EXPECT_EQ(a->dm->EmployeeZQ->State(), db::TDataSetState::dsInsert);
}

TEST_P(ClerksTest, AnInsertThatCollidesTakesTheNextCodeAFewTimesThenSaysSo) {
    // Another clerk stores the same code between the rules' look-up and the insert.
    auto& employees = *a->dm->EmployeeZQ;
    const auto rules = employees.BeforePost;
    int taken = 0;
    const auto takeCode = [&](int times) {
        employees.BeforePost = [&, rules, times](db::TDataSet& ds) {
            rules(ds);
            taken = 0;
            b->conn->ExecSQL(
                "INSERT INTO employee (code, firstname, lastname, communitycode, contracttype, "
                "workingfromdate, workingtodate, startworkingdate) VALUES (:c, 'B', 'B', '101', 'N', "
                ":d, :d, :d)",
                {{"c", a->dm->EmployeeZQcode->AsString()}, {"d", QDate(2020, 1, 1)}});
            ++taken;
        };
        const auto handler = employees.OnPostError;
        employees.OnPostError = [&, handler, times](db::TDataSet& ds, const std::exception& e) {
            const db::TDataAction action = handler(ds, e);
            if (action == db::TDataAction::daRetry && taken < times) {
                b->conn->ExecSQL(
                    "INSERT INTO employee (code, firstname, lastname, communitycode, contracttype, "
                    "workingfromdate, workingtodate, startworkingdate) VALUES (:c, 'B', 'B', '101', "
                    "'N', :d, :d, :d)",
                    {{"c", a->dm->EmployeeZQcode->AsString()}, {"d", QDate(2020, 1, 1)}});
                ++taken;
            }
            return action;
        };
        return handler;
    };

    a->AppendEmployee("0202980715008");
    const auto handler = takeCode(2);
    employees.Post();
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(employees.FieldByName("code").AsString(), "004");  // 002 and 003 went to the other clerk
    EXPECT_EQ(Stored("personalidentificator", "code = '004'"), "0202980715008");

    employees.OnPostError = handler;
    a->AppendEmployee("0303980715001");
    takeCode(100);
    try {
        employees.Post();
        FAIL() << "posted past every collision";
    } catch (const db::ValidationError& e) {
        EXPECT_THAT(e.message().toStdString(), HasSubstr("slobodan kod nije dobijen ni posle 8 pokušaja"));
    }
    EXPECT_EQ(employees.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE personalidentificator = '0303980715001'"), 0);
}

TEST_P(ClerksTest, ClerksAddingEmployeesAtOnceGetDistinctCodes) {
    constexpr int kClerks = 4, kEach = 8;
    std::atomic<int> failures{0};
    std::vector<QString> errors(kClerks);
    std::vector<std::thread> threads;
    for (int t = 0; t < kClerks; ++t) {
        threads.emplace_back([&, t] {
            try {
                TClerk clerk(NewConnection());
                // Each clerk's own desktop would ask about the made-up identity numbers; these
                // threads keep out of the test's one message-box hook.
                clerk.dm->SetWarningAnswer([](const host::TValidationProblems&) { return true; });
                for (int i = 0; i < kEach; ++i) {
                    clerk.AppendEmployee(QString("1%1%2").arg(t, 2, 10, QChar('0')).arg(i, 10, 10, QChar('0')));
                    clerk.dm->EmployeeZQ->Post();
                }
            } catch (const std::exception& e) {
                ++failures;
                errors[t] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const QString& error : errors) EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1 + kClerks * kEach);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT code) FROM employee"), 1 + kClerks * kEach);
}

TEST_P(ClerksTest, ANewEmployeeWhoseInsertLostItsReplyIsStoredOnceWithoutAMessage) {
    if (engine() != db::Engine::MySQL) GTEST_SKIP() << "a lost reply needs a server";
    // The server takes 4 s for this insert; the clerk waits 3 s.
    Conn().ExecSQL(
        "CREATE TRIGGER employee_slow BEFORE INSERT ON employee FOR EACH ROW "
        "SET @slept = IF(NEW.lastname = 'Sporić', SLEEP(4), 0)");
    db::ConnectionSettings impatient = db::ConnectionSettings::Parse(url());
    impatient.timeoutSeconds = 3;
    TClerk clerk(std::make_unique<db::TZConnection>(impatient));
    clerk.AppendEmployee("0303980710001");
    clerk.dm->EmployeeZQlastname->SetAsString("Sporić");
    EXPECT_THROW(clerk.dm->EmployeeZQ->Post(), db::OutcomeUnknownError);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the server stores it meanwhile

    // Pressed again: the post finds the row its insert stored; no rule takes that
    // row for another employee's (its identity number, its code), nothing is stored twice.
    clerk.dm->EmployeeZQ->Post();
    EXPECT_EQ(clerk.dm->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE lastname = 'Sporić'"), 1);
    EXPECT_EQ(Stored("code", "lastname = 'Sporić'"), clerk.dm->EmployeeZQcode->AsString());
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(ClerksTest, ACardBoundMeanwhileIsNeverReplacedUnseen) {
    const int employee = Stored("employeeid").toInt();
    SaveEmployeePassword(*a->conn, employee, "hash");
    const QVariant none;
    // B binds a card while A still believes there is none.
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*b->conn, employee, QString("B-CARD"), none), TCardWrite::Written);
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*a->conn, employee, QString("A-CARD"), none),
              TCardWrite::ChangedMeanwhile);
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*a->conn, employee, QVariant(), none), TCardWrite::ChangedMeanwhile);
    EXPECT_EQ(EmployeeCardId(Conn(), employee).toString(), "B-CARD");
    // Knowing B's card, A writes over it; releasing works the same way.
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*a->conn, employee, QString("A-CARD"), QString("B-CARD")),
              TCardWrite::Written);
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*b->conn, employee, QVariant(), QString("A-CARD")), TCardWrite::Written);
    EXPECT_TRUE(EmployeeCardId(Conn(), employee).isNull());
    // Both wanting the same is no conflict; an employee without a login row has none.
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*a->conn, employee, QVariant(), QString("A-CARD")), TCardWrite::Written);
    const int other = AddEmployee("077", "Marić");
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(*a->conn, other, QString("X"), none), TCardWrite::NoLoginRow);
    // A second clerk's password for the same employee goes into the one row.
    SaveEmployeePassword(*b->conn, employee, "hash-b");
    EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM employeelogin WHERE employeeid = %1").arg(employee)), 1);
}

OVINTRA_INSTANTIATE_ENGINES(ClerksTest);

}  // namespace
