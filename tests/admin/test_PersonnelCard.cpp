// ovintra-admin card CODE --pdf FILE: the personnel card as PDF on both engines,
// read back with poppler's tools.

#include "PdfRead.h"
#include "TestDatabase.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>

using namespace ovintra;

namespace {

using test::Outcome;

class AdminPersonnelCard : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn = NewConnection();
        hostdb::CreateSchema(*conn);
        hostdb::FillReferenceData(*conn);
    }
    int AddEmployee(const QString& code, const QString& last, const QString& first) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
            "workingfromdate, workingtodate, startworkingdate) VALUES (:code, :first, :last, :pid, '1', 'Neodređeno', "
            ":from, :from, :from)",
            {{"code", code}, {"first", first}, {"last", last}, {"pid", "P" + code}, {"from", QDate(2015, 3, 15)}});
        return static_cast<int>(conn->GetLastInsertID());
    }
    void AddPhoto(int id) {
        QImage image(60, 80, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        conn->ExecSQL(
            "INSERT INTO binarydata (externaltable, externalid, datatype, data) VALUES ('employee', :id, 'im', :data)",
            {{"id", id}, {"data", jpeg}});
    }
    void TearDown() override {
        if (conn && engine() == db::Engine::MySQL && !login.isEmpty())
            conn->ExecSQL(QString("DROP USER IF EXISTS '%1'@'%'").arg(login));
    }
    std::unique_ptr<db::TZConnection> conn;
    QTemporaryDir dir;
    QString login;
};

TEST_P(AdminPersonnelCard, WritesTheCardOfTheEmployeeWithTheCode) {
    const int id = AddEmployee("0042", "Đurić", "Šćepan");
    AddEmployee("0043", "Anić", "Ana");
    conn->ExecSQL(
        "INSERT INTO hostuser (login, firstname, lastname, active) VALUES ('jelena', 'Jelena', 'Jovanović', 'Y')");
    const qlonglong user = conn->GetLastInsertID();
    conn->ExecSQL("UPDATE employee SET bankdetailchangeuserid = :u, bankdetailchangedate = :d WHERE employeeid = :id",
                  {{"u", user}, {"d", QDate(2020, 5, 4)}, {"id", id}});
    conn->ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, relatedcompany, "
        "contribution4) VALUES (:id, 'Alfa d.o.o.', :s, :e, 'N', 'N')",
        {{"id", id}, {"s", QDate(2001, 9, 1)}, {"e", QDate(2005, 8, 31)}});
    AddPhoto(id);

    const QString pdf = dir.filePath("karton.pdf");
    const Outcome r = test::RunAdmin({"card", "0042", "--pdf", pdf, "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = test::OneLine(test::PdfText(pdf));
    for (const char* phrase :
         {"Karton zaposlenog", "Šćepan Đurić", "Kod: 0042", "Lični podaci", "Bankovni podaci", "Jelena Jovanović",
          "Alfa d.o.o. 01.09.2001 31.08.2005 Ne 4 g. 0 m. 0 d.", "Staž kod poslodavca na dan", "(ovintra-admin)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Anić"));
    EXPECT_EQ(test::PdfImageCount(pdf), 1);
}

// Run by a console user (on the server the user's own account, on SQLite the
// operating-system user), the card holds what the user's role may see: without
// the protected data no identity number, account, pay, earnings or photo, but the
// name and the employment; the administrator's holds everything.
TEST_P(AdminPersonnelCard, HoldsWhatTheRoleOfTheUserWhoPrintsItMaySee) {
    const int id = AddEmployee("0042", "Đurić", "Šćepan");
    conn->ExecSQL(
        "UPDATE employee SET account = '160-1234-56', arrangedsalaryvalue = 98765, vocation = 'Računovođa' "
        "WHERE employeeid = :id",
        {{"id", id}});
    conn->ExecSQL(
        "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
        "workinghourprice) VALUES (:id, 2022, 11, 168, 84000, 500)",
        {{"id", id}});
    AddPhoto(id);
    const QByteArray password = "Karton-7";
    struct Case {
        const char* role;
        bool protectedView;
    };
    for (const Case c : {Case{"Pregled", false}, Case{"Administrator", true}}) {
        SCOPED_TRACE(c.role);
        if (!login.isEmpty()) ASSERT_EQ(test::RunAdmin({"user", "remove", login, "--database", url()}).code, 0);
        login = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const Outcome added =
            test::RunAdmin({"user", "add", login, "--role", c.role, "--database", url()}, password + "\n");
        ASSERT_EQ(added.code, 0) << added.err.toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QString database = url();
        if (engine() == db::Engine::MySQL) {
            db::ConnectionSettings settings = db::ConnectionSettings::parse(url());
            settings.user = login;
            database = settings.displayUrl();
            env.insert("OVINTRA_DB_PASSWORD", QString::fromUtf8(password));
        } else {
            env.insert("USER", login);
        }
        const QString pdf = dir.filePath(QString("karton-%1.pdf").arg(c.role));
        const Outcome r = test::RunAdmin({"card", "0042", "--pdf", pdf, "--database", database}, {}, env);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString text = test::OneLine(test::PdfText(pdf));
        for (const char* kept : {"Šćepan Đurić", "Kod: 0042", "Računovođa", "15.03.2015", "Staž kod poslodavca"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept << "\n" << text.toStdString();
        for (const char* secret : {"P0042", "160-1234-56", "98765", "84000", "Prethodne prosečne zarade"})
            EXPECT_EQ(text.contains(QString::fromUtf8(secret)), c.protectedView) << secret << "\n"
                                                                                 << text.toStdString();
        EXPECT_EQ(text.contains("nisu prikazani"), !c.protectedView);
        EXPECT_EQ(test::PdfImageCount(pdf), c.protectedView ? 1 : 0);
    }
}

TEST_P(AdminPersonnelCard, AnUnknownCodeIsAFailureAndWritesNothing) {
    AddEmployee("001", "Anić", "Ana");
    // The code is a value, never part of the statement.
    for (const char* code : {"002", "001' OR '1'='1"}) {
        SCOPED_TRACE(code);
        const QString pdf = dir.filePath("x.pdf");
        const Outcome r = test::RunAdmin({"card", code, "--pdf", pdf, "--database", url()});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(code))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

OVINTRA_INSTANTIATE_ENGINES(AdminPersonnelCard);

TEST(AdminPersonnelCardUsage, BadArgumentsExitWithTwo) {
    const QStringList cases[] = {
        {"card", "--pdf", "x.pdf", "--database", "sqlite::memory:"},
        {"card", "001", "--database", "sqlite::memory:"},
        {"card", "001", "002", "--pdf", "x.pdf", "--database", "sqlite::memory:"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = test::RunAdmin(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.isEmpty());
    }
}

}  // namespace
