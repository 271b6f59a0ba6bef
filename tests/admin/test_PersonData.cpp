// ovintra-admin person export: everything stored about one employee, with the
// change history, as JSON; person anonymise: a former employee's personal data
// emptied, in the row and in the history, the employment kept; on both engines.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

using namespace ovintra;

namespace {

using test::Outcome;

class AdminPersonData : public test::HostReferenceDataTest {
protected:
    qint64 AddEmployee(const QString& code, const QString& last) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
            "workingfromdate, workingtodate, startworkingdate) VALUES (:code, 'Ana', :last, :pid, '1', 'Neodređeno', "
            ":from, :from, :from)",
            {{"code", code}, {"last", last}, {"pid", "P" + code}, {"from", QDate(2015, 3, 15)}});
        return conn->GetLastInsertID();
    }
    void AddHistory(qint64 id, const char* kind, const char* changes) {
        conn->ExecSQL(
            "INSERT INTO changelog (changedat, userid, username, tablename, rowkey, employeeid, kind, changes) "
            "VALUES (:at, 7, 'marko', 'employee', :id, :id, :kind, :changes)",
            {{"at", QDateTime(QDate(2024, 3, 1), QTime(9, 30))}, {"id", id}, {"kind", kind}, {"changes", changes}});
    }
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

// A former employee with everything the database can hold about a person, and
// history entries that hold it too.
class AdminPersonAnonymise : public AdminPersonData {
protected:
    void SetUp() override {
        AdminPersonData::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ana = AddEmployee("0042", "Đurić");
        other = AddEmployee("0043", "Drugi");
        conn->ExecSQL(
            "UPDATE employee SET personalidentificator = '0101990710001', regcode = '009988776', birthdate = :b, "
            "birthplace = 'Niš', address = 'Kneza Miloša 5', city = 'Beograd', zip = '11000', phone = '064111222', "
            "email = 'ana@primer.rs', account = '160-123456-78', bankname = 'Dunavska banka', "
            "arrangedsalaryvalue = 120000, coefficient = 2.5, sex = 'f', maritalstatus = 'm', children = 2, "
            "description = 'sestra direktora', vocation = 'Računovođa', organizationunit = 'Finansije', "
            "workingtodate = :to, active = 'N', previousworkingyears = 3, previousworkingmonths = 4, "
            "previousworkingdays = 5, workingstateid = 5 WHERE employeeid = :id",
            {{"b", QDate(1990, 1, 1)}, {"to", QDate(2023, 6, 30)}, {"id", ana}});
        const db::Params id{{"id", ana}};
        conn->ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, "
            "relatedcompany, contribution4) VALUES (:id, 'Alfa d.o.o.', '2001-09-01', '2005-08-31', 'N', 'N')",
            id);
        conn->ExecSQL(
            "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
            "workinghourprice) VALUES (:id, 2022, 11, 168, 84123.5, 500)",
            id);
        conn->ExecSQL("INSERT INTO employeecard (employeeid, cardcode, name, active) VALUES (:id, 991, 'K77', 'N')",
                      id);
        conn->ExecSQL("INSERT INTO employeelogin (employeeid, password, idstring) VALUES (:id, '$argon2id$x', 'C-77')",
                      id);
        conn->ExecSQL(
            "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:id, 'employee', 'im', :d)",
            {{"id", ana}, {"d", QByteArray("\xFF\xD8 slika", 8)}});
        // Entries as the recorder writes them: a character outside the code page as an escape.
        AddHistory(ana, "I",
                   R"([{"c":"lastname","n":"Đurić"},{"c":"personalidentificator","n":"0101990710001"},)"
                   R"({"c":"vocation","n":"Ra\u03a9unovođa"},{"c":"code","n":"0042"}])");
        AddHistory(ana, "U", R"([{"c":"account","o":null,"n":"160-123456-78"},{"c":"zip","o":"21000","n":"11000"}])");
        AddHistory(ana, "U", R"([{"c":"workingtodate","o":"2015-03-15","n":"2023-06-30"}])");
        AddHistory(ana, "U", "not json: 0101990710001");
        conn->ExecSQL(
            "INSERT INTO changelog (changedat, username, tablename, rowkey, employeeid, kind, changes) VALUES "
            "(:at, 'marko', 'employeepreviousaveragevalue', 1, :id, 'I', :changes)",
            {{"at", QDateTime(QDate(2024, 3, 2), QTime(8, 0))},
             {"id", ana},
             {"changes", QString(R"([{"c":"employeeid","n":"%1"},{"c":"workingvalue","n":"84123.5"}])").arg(ana)}});
        AddHistory(other, "U", R"([{"c":"personalidentificator","o":null,"n":"0202990710002"}])");
    }
    // What the database holds, to tell that a refused run changed nothing.
    QString Everything() {
        QString all;
        for (const char* sql : {"SELECT * FROM employee ORDER BY employeeid", "SELECT * FROM employeepreviousworking",
                                "SELECT * FROM employeepreviousaveragevalue", "SELECT * FROM employeecard",
                                "SELECT * FROM employeelogin", "SELECT binarydataid, externalid FROM binarydata",
                                "SELECT changelogid, kind, changes FROM changelog ORDER BY changelogid"}) {
            auto cursor = conn->OpenCursor(sql);
            while (cursor->Next())
                for (int c = 0; c < cursor->ColumnCount(); ++c)
                    all += (cursor->IsNull(c) ? QString("NULL") : QString::fromUtf8(cursor->Text(c))) + '|';
            all += '\n';
        }
        return all;
    }
    // The columns of the first row, joined by '|'.
    QString One(const QString& sql) {
        auto cursor = conn->OpenCursor(sql, {{"id", ana}});
        if (!cursor->Next()) return "no row";
        QStringList values;
        for (int c = 0; c < cursor->ColumnCount(); ++c)
            values << (cursor->IsNull(c) ? QString("NULL") : QString::fromUtf8(cursor->Text(c)).remove(" 00:00:00"));
        return values.join('|');
    }
    QStringList History(qint64 id) {
        QStringList entries;
        auto cursor =
            conn->OpenCursor("SELECT changes FROM changelog WHERE employeeid = :id ORDER BY changelogid", {{"id", id}});
        while (cursor->Next()) entries << QString::fromUtf8(cursor->Text(0));
        return entries;
    }
    // The employee's length of service as the report gives it, without the name.
    QString Service() {
        const Outcome r = test::RunAdmin({"report", "service", "--as-of", "2024-01-10", "--database", url()});
        for (const QString& line : r.out.split('\n'))
            if (line.startsWith("0042,")) return line.section(',', 3);
        return "no row: " + r.err;
    }
    Outcome Anonymise(const QString& code = "0042") {
        return test::RunAdmin({"person", "anonymise", code, "--database", url()});
    }
    qint64 ana = 0, other = 0;
};

TEST_P(AdminPersonAnonymise, APersonStillEmployedIsRefusedAndNothingChanges) {
    struct Case {
        const char* what;
        QDate to;
        const char* active;
        const char* reason;
    };
    const Case cases[] = {
        {"no end day", QDate(2015, 3, 15), "N", "datum prestanka rada nije upisan"},
        {"an end day to come", QDate::currentDate().addDays(30), "N", "radni odnos traje do"},
        {"still marked active", QDate(2023, 6, 30), "Y", "označen je kao aktivan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn->ExecSQL("UPDATE employee SET workingtodate = :to, active = :a WHERE employeeid = :id",
                      {{"to", c.to}, {"a", c.active}, {"id", ana}});
        const QString before = Everything();
        const Outcome r = Anonymise();
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("Zaposleni 0042 je još zaposlen")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(Everything(), before);
    }
}

TEST_P(AdminPersonAnonymise, EmptiesThePersonKeepsTheEmploymentAndTheHistoryKeepsNoneOfIt) {
    const QString service = Service();
    ASSERT_TRUE(service.startsWith("11,")) << service.toStdString();
    const int entriesBefore = One("SELECT COUNT(*) FROM changelog").toInt();

    const Outcome r = Anonymise();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Zaposleni 0042 je anonimizovan")) << r.out.toStdString();

    // The person's data are gone from the row, the neutral values where a column needs one.
    for (const char* column : {"personalidentificator", "regcode", "birthdate", "birthplace", "address", "city", "zip",
                               "phone", "email", "account", "bankname", "children", "description"})
        EXPECT_EQ(One(QString("SELECT %1 FROM employee WHERE employeeid = :id").arg(column)), "NULL") << column;
    EXPECT_EQ(One("SELECT lastname, firstname, sex, maritalstatus FROM employee WHERE employeeid = :id"),
              "Anonimizovan|||s");
    EXPECT_DOUBLE_EQ(One("SELECT arrangedsalaryvalue FROM employee WHERE employeeid = :id").toDouble(), 0);
    EXPECT_DOUBLE_EQ(One("SELECT coefficient FROM employee WHERE employeeid = :id").toDouble(), 1);
    // The employment stays: the code, the dates, the previous service, the job.
    EXPECT_EQ(One("SELECT code, workingfromdate, workingtodate, previousworkingyears, workingstateid, vocation, "
                  "active FROM employee WHERE employeeid = :id"),
              "0042|2015-03-15|2023-06-30|3|5|Računovođa|N");
    EXPECT_EQ(One("SELECT COUNT(*) FROM employeepreviousworking WHERE employeeid = :id"), "1");
    EXPECT_EQ(Service(), service);
    // The rows that are only the person's are gone.
    for (const char* table : {"employeepreviousaveragevalue", "employeecard", "employeelogin"})
        EXPECT_EQ(One(QString("SELECT COUNT(*) FROM %1 WHERE employeeid = :id").arg(table)), "0") << table;
    EXPECT_EQ(One("SELECT COUNT(*) FROM binarydata WHERE externalid = :id"), "0");

    // Recorded as the operator's: the row's change and the deleted rows, in one changeset.
    EXPECT_EQ(One("SELECT COUNT(*) FROM changelog WHERE kind = 'U' AND tablename = 'employee' AND username <> "
                  "'marko' AND employeeid = :id"),
              "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM changelog WHERE kind = 'D' AND employeeid = :id"), "4");
    EXPECT_EQ(One("SELECT COUNT(*) FROM changelog").toInt(), entriesBefore + 5);
    // Every entry stays, naming its columns, without the values that went.
    const QString history = History(ana).join('\n');
    for (const char* gone : {"0101990710001", "160-123456-78", "Đurić", "\\u0110uri", "11000", "84123.5", "C-77", "K77",
                             "991", "sestra", "Beograd", "not json"})
        EXPECT_FALSE(history.contains(QString::fromUtf8(gone))) << gone << "\n" << history.toStdString();
    for (const char* kept :
         {R"({"c":"personalidentificator","changed":true})", R"({"c":"code","n":"0042"})",
          R"({"c":"vocation","n":"Ra\u03a9unovođa"})", R"({"c":"workingtodate","o":"2015-03-15","n":"2023-06-30"})",
          R"({"c":"workingvalue","changed":true})"})
        EXPECT_TRUE(history.contains(QString::fromUtf8(kept))) << kept << "\n" << history.toStdString();
    // Another employee's history is not touched.
    EXPECT_EQ(History(other), QStringList{R"([{"c":"personalidentificator","o":null,"n":"0202990710002"}])"});

    // Its export says nothing more about the person.
    const Outcome exported = test::RunAdmin({"person", "export", "0042", "--database", url()});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    for (const char* gone : {"0101990710001", "160-123456-78", "Đurić", "slika", "C-77"})
        EXPECT_FALSE(exported.out.contains(QString::fromUtf8(gone))) << gone;
    EXPECT_TRUE(exported.out.contains("Alfa d.o.o."));

    // A second run finds nothing left to do, and does nothing.
    const QString after = Everything();
    const Outcome again = Anonymise();
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("već anonimizovan")) << again.out.toStdString();
    EXPECT_EQ(Everything(), after);
}

TEST_P(AdminPersonAnonymise, AnUnknownCodeIsAFailure) {
    const QString before = Everything();
    for (const char* code : {"0099", "0042' OR '1'='1"}) {
        SCOPED_TRACE(code);
        const Outcome r = Anonymise(QString::fromUtf8(code));
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(code))) << r.err.toStdString();
    }
    EXPECT_EQ(Everything(), before);
}

// On the server only the administrator's account may change the history: a
// clerk's is refused there, and the whole anonymisation with it.
class AdminPersonAnonymiseOnServer : public AdminPersonAnonymise {};

TEST_P(AdminPersonAnonymiseOnServer, AClerksAccountIsRefusedByTheServerAndNothingChanges) {
    const QString login = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const Outcome added = test::RunAdmin({"user", "add", login, "--role", "Kadrovik", "--database", url()}, "K-7\n");
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    db::ConnectionSettings settings = db::ConnectionSettings::Parse(url());
    settings.user = login;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OVINTRA_DB_PASSWORD", "K-7");
    const QString before = Everything();
    const Outcome r = test::RunAdmin({"person", "anonymise", "0042", "--database", settings.DisplayUrl()}, {}, env);
    conn->ExecSQL(QString("DROP USER IF EXISTS '%1'@'%'").arg(login));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("nije anonimizovan, ništa nije promenjeno")) << r.err.toStdString();
    EXPECT_EQ(Everything(), before);
}

OVINTRA_INSTANTIATE_ENGINES(AdminPersonAnonymise);
INSTANTIATE_TEST_SUITE_P(Server, AdminPersonAnonymiseOnServer, ::testing::Values(db::Engine::MySQL),
                         test::EngineParamName);

TEST(AdminPersonDataUsage, BadArgumentsExitWithTwo) {
    const QStringList cases[] = {
        {"person", "--database", "sqlite::memory:"},
        {"person", "export", "--database", "sqlite::memory:"},
        {"person", "forget", "001", "--database", "sqlite::memory:"},
        {"person", "export", "001", "002", "--database", "sqlite::memory:"},
        {"person", "anonymise", "--database", "sqlite::memory:"},
        {"person", "anonymise", "001", "--output", "x.json", "--database", "sqlite::memory:"},
    };
    test::ExpectUsageErrors(cases);
}

}  // namespace
