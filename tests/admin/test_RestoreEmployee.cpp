// ovintra-admin restore-employee: a deleted employee put back from the change
// history, as the "Obrisani zaposleni" window does, on both engines; its exit codes.

#include "ChangeLogSupport.h"
#include "HostDatabaseFixture.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

using namespace ovintra;
using hresources::hrtest::DeleteEmployeeRecorded;
using test::Outcome;

namespace {

// Deletes an employee through the recording helper, runs the restore command and reads the tables
// back. The set-up gives the employee an earlier employment, and the test adds a login and a photo
// before the deletion, so that the history holds all of them. The same employee is then restored,
// asked for again, deleted a second time and refused because of a conflict, so each step depends
// on the state the previous one left.
class AdminRestoreEmployee : public test::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        // A skip or failure in the base set-up only returns from that function, so this one must
        // stop by itself before it uses the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        ana = Add("001", "Jović", "1234567890123");
        conn->ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate) "
            "VALUES (:id, 'Alfa', :d, :d)",
            {{"id", qlonglong(ana)}, {"d", QDate(2001, 9, 1)}});
    }
    std::int64_t Add(const QString& code, const QString& last, const QString& pid) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
            "workingfromdate, workingtodate, startworkingdate) VALUES (:code, 'Ana', :last, :pid, '1', 'Neodređeno', "
            ":d, :d, :d)",
            {{"code", code}, {"last", last}, {"pid", pid}, {"d", QDate(2020, 1, 1)}});
        return conn->GetLastInsertID();
    }
    // Gives -1 when the query returns no row, which cannot be mistaken for a count of zero.
    std::int64_t Count(const QString& sql) {
        auto c = conn->OpenCursor(sql);
        return c->Next() ? c->Int64(0) : -1;
    }
    Outcome Restore(const QString& code) { return test::RunAdmin({"restore-employee", code, "--database", url()}); }
    std::int64_t ana = 0;
};

TEST_P(AdminRestoreEmployee, RestoresRefusesAndSaysWhy) {
    // The length is passed because the bytes include a zero, where a plain C string would end. The
    // 14 are the 13 bytes written here and the literal's closing zero.
    const QByteArray photo("\xFF\xD8 photo \x00\x01\xFF\xD9", 14);
    conn->ExecSQL("INSERT INTO employeelogin (employeeid, password, idstring) VALUES (:id, 'hash', 'CARD-7')",
                  {{"id", qlonglong(ana)}});
    conn->ExecSQL(
        "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:id, 'employee', 'photo', :data)",
        {{"id", qlonglong(ana)}, {"data", photo}});
    DeleteEmployeeRecorded(*conn, ana, QDateTime(QDate(2024, 3, 14), QTime(9, 0)));
    // The photo must be gone first, or finding it later would not prove that it came from the
    // history.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM binarydata"), 0);
    const Outcome restored = Restore("001");
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.out.toStdString(),
              "Zaposleni Jović Ana (001) je vraćen. Istorija ne čuva, pa nije vraćeno: lozinka (postavite je "
              "ponovo).\n");
    // The employee must return under its old id, since the dependent rows refer to it by that
    // number.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE employeeid = " + QString::number(ana) + " AND code = '001'"),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking WHERE employer = 'Alfa'"), 1);
    // The photo with its bytes; the login row with its card and no password.
    auto back = conn->OpenCursor("SELECT data FROM binarydata WHERE externaltable = 'employee' AND externalid = :id",
                                 {{"id", qlonglong(ana)}});
    ASSERT_TRUE(back->Next());
    EXPECT_EQ(back->Blob(0), photo);
    // Releases the cursor before the next queries run on the same connection.
    back.reset();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeelogin WHERE idstring = 'CARD-7' AND password = ''"), 1);
    // Recorded as a restore under the login that ran the tool.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'R' AND username <> '' AND userid IS NULL"), 4);

    // The employee exists again, so there is no deleted one with this code to find.
    const Outcome again = Restore("001");
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err.toStdString(), "ovintra-admin restore-employee: nema obrisanog zaposlenog sa kodom 001\n");

    // Deleted once more, and its identity number given to another employee meanwhile.
    DeleteEmployeeRecorded(*conn, ana, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    // The code differs from 001, so the identity number is the only thing that stands in the way
    // of the restore.
    Add("002", "Marić", "1234567890123");
    const Outcome refused = Restore("001");
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_EQ(refused.err.toStdString(),
              "ovintra-admin restore-employee: Zaposleni Jović Ana (001) nije vraćen: JMBG već ima zaposleni Marić "
              "Ana (002).\n");
    // The one employee left is 002. The zero counts below show that the refusal left no dependent
    // rows of 001 behind.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM binarydata"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeelogin"), 0);
}

OVINTRA_INSTANTIATE_ENGINES(AdminRestoreEmployee);

TEST(AdminRestoreEmployeeUsage, BadArgumentsExitWithTwo) {
    // No code, two codes, and a database URL of an unsupported kind, which counts as a usage error
    // and not as a failed connection.
    const QStringList cases[] = {
        {"restore-employee", "--database", "sqlite::memory:"},
        {"restore-employee", "001", "002", "--database", "sqlite::memory:"},
        {"restore-employee", "001", "--database", "postgres://x/y"},
    };
    test::ExpectUsageErrors(cases);
}

}  // namespace
