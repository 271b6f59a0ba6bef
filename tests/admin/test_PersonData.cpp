// ovintra-admin person export: everything stored about one employee, with the
// change history, as JSON, on both engines.

#include "TestDatabase.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace ovintra;

namespace {

using test::Outcome;

// Fills the tables around one employee, exports that person by code and checks the JSON section by
// section. AddEmployee returns the new key, which the tests use to attach previous employment,
// earnings, card, login, photo and history to the right person. A second employee with a history
// entry of its own shows whether data of others gets into the result. Since the command works on
// the database behind url(), all rows have to be stored before it runs.
class AdminPersonData : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base class may have skipped this engine or failed; its return does not end this
        // function, so the state has to be asked for.
        if (IsSkipped() || HasFatalFailure()) return;
        conn = NewConnection();
        hostdb::CreateSchema(*conn);
        hostdb::FillReferenceData(*conn);
    }
    qint64 AddEmployee(const QString& code, const QString& last) {
        // :from is bound once and used for all three dates, and the personal number is the code
        // with a P in front, so "0042" gives "P0042".
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
            "workingfromdate, workingtodate, startworkingdate) VALUES (:code, 'Ana', :last, :pid, '1', 'Neodređeno', "
            ":from, :from, :from)",
            {{"code", code}, {"last", last}, {"pid", "P" + code}, {"from", QDate(2015, 3, 15)}});
        // Has to be read straight after the insert on the same connection, since a later insert
        // would replace the value.
        return conn->GetLastInsertID();
    }
    // Each entry gets the same time, so for one employee only the order of insertion tells older
    // from newer. The changes are stored as JSON text.
    void AddHistory(qint64 id, const char* kind, const char* changes) {
        conn->ExecSQL(
            "INSERT INTO changelog (changedat, userid, username, tablename, rowkey, employeeid, kind, changes) "
            "VALUES (:at, 7, 'marko', 'employee', :id, :id, :kind, :changes)",
            {{"at", QDateTime(QDate(2024, 3, 1), QTime(9, 30))}, {"id", id}, {"kind", kind}, {"changes", changes}});
    }
    std::unique_ptr<db::TZConnection> conn;
    QTemporaryDir dir;
};

TEST_P(AdminPersonData, ExportsEverythingAboutTheOneEmployeeWithItsHistory) {
    // The returned keys tie the rows below to their owner; the surname of the second employee is
    // the text that must not turn up in the export.
    const qint64 ana = AddEmployee("0042", "Đurić");
    const qint64 other = AddEmployee("0043", "Drugi");
    const db::Params id{{"id", ana}};
    conn->ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, relatedcompany, "
        "contribution4) VALUES (:id, 'Alfa d.o.o.', '2001-09-01', '2005-08-31', 'Y', 'N')",
        id);
    conn->ExecSQL(
        "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
        "workinghourprice) VALUES (:id, 2022, 11, 168, 84000.5, 500)",
        id);
    conn->ExecSQL("INSERT INTO employeecard (employeeid, cardcode, name, active) VALUES (:id, 991, 'K1', 'Y')", id);
    conn->ExecSQL("INSERT INTO employeelogin (employeeid, password, idstring) VALUES (:id, '$argon2id$tajna', 'C-77')",
                  id);
    // The length is given because the data is binary: two bytes plus the six characters of "
    // slika" make 8. The space also ends the hex escape before it.
    conn->ExecSQL(
        "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:id, 'employee', 'im', :data)",
        {{"id", ana}, {"data", QByteArray("\xFF\xD8 slika", 8)}});
    // The other employee's entry lies between the two of this one, so a wrong filter would change
    // the count and the order checked below.
    AddHistory(ana, "I", R"([{"c":"lastname","n":"Djuric"}])");
    AddHistory(other, "U", R"([{"c":"lastname","o":"X","n":"Drugi"}])");
    AddHistory(ana, "U", R"([{"c":"lastname","o":"Djuric","n":"Đurić"}])");

    const QString file = dir.filePath("osoba.json");
    const Outcome r = test::RunAdmin({"person", "export", "0042", "--output", file, "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // Invalid JSON yields an empty object here, so it shows up as failed comparisons in the checks
    // that follow.
    const QJsonObject person = QJsonDocument::fromJson(json.readAll()).object();
    EXPECT_EQ(person["code"].toString(), "0042");
    const QJsonObject employee = person["employee"].toObject();
    EXPECT_EQ(employee["lastname"].toString(), "Đurić");
    EXPECT_EQ(employee["personalidentificator"].toString(), "P0042");
    EXPECT_EQ(employee["workingfromdate"].toString(), "2015-03-15");
    EXPECT_EQ(employee["employeeid"].toInteger(), ana);
    // A list that is absent or empty gives an undefined element and then default values, so the
    // test fails on the comparison and does not crash.
    const QJsonObject period = person["previousEmployment"].toArray().at(0).toObject();
    EXPECT_EQ(period["employer"].toString(), "Alfa d.o.o.");
    // Stored as 'Y' and expected as a JSON boolean.
    EXPECT_EQ(period["relatedcompany"].toBool(), true);
    EXPECT_DOUBLE_EQ(person["previousAverageEarnings"].toArray().at(0).toObject()["workingvalue"].toDouble(), 84000.5);
    EXPECT_EQ(person["cards"].toArray().at(0).toObject()["cardcode"].toInteger(), 991);
    // The login's password hash is a secret, not the person's data: only that one is set.
    const QJsonObject login = person["login"].toArray().at(0).toObject();
    EXPECT_FALSE(login.contains("password"));
    EXPECT_TRUE(login["passwordSet"].toBool());
    EXPECT_EQ(login["idstring"].toString(), "C-77");
    // Binary data travels as Base64 text, and decoding has to give back the same 8 bytes.
    EXPECT_EQ(QByteArray::fromBase64(person["photos"].toArray().at(0).toObject()["data"].toString().toLatin1()),
              QByteArray("\xFF\xD8 slika", 8));
    // Only this employee's history, oldest first, the changes as structure.
    const QJsonArray history = person["history"].toArray();
    // Three entries were stored, two of them for this employee: first the insert, then the update.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].toObject()["kind"].toString(), "I");
    // The stored JSON text must arrive as an array that can be entered directly, not as a quoted
    // string.
    EXPECT_EQ(history[1].toObject()["changes"].toArray().at(0).toObject()["n"].toString(), "Đurić");
    EXPECT_EQ(history[1].toObject()["username"].toString(), "marko");
    // Searching the whole document covers sections without a check of their own. The second search
    // looks for a piece of the stored password hash.
    EXPECT_FALSE(QJsonDocument(person).toJson().contains("Drugi"));
    EXPECT_FALSE(QJsonDocument(person).toJson().contains("tajna"));
}

TEST_P(AdminPersonData, AnUnknownCodeIsAFailure) {
    // One employee exists on purpose. If the second code below were joined into the statement, its
    // condition would hold for this row and the export would succeed.
    AddEmployee("001", "Anić");
    for (const char* code : {"002", "001' OR '1'='1"}) {
        SCOPED_TRACE(code);
        const Outcome r = test::RunAdmin({"person", "export", code, "--database", url()});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty());
        // The message must repeat the code as typed, quotes included.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(code))) << r.err.toStdString();
    }
}

OVINTRA_INSTANTIATE_ENGINES(AdminPersonData);

TEST(AdminPersonDataUsage, BadArgumentsExitWithTwo) {
    // In turn: no action, no code, an unknown action, and two codes where one is expected.
    const QStringList cases[] = {
        {"person", "--database", "sqlite::memory:"},
        {"person", "export", "--database", "sqlite::memory:"},
        {"person", "forget", "001", "--database", "sqlite::memory:"},
        {"person", "export", "001", "002", "--database", "sqlite::memory:"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = test::RunAdmin(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.isEmpty());
    }
}

}  // namespace
