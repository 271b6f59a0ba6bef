// ovintra-admin card CODE --pdf FILE: the personnel card as PDF on both engines,
// read back with poppler's tools.

#include "HostDatabaseFixture.h"
#include "PdfRead.h"
#include "TestDatabase.h"
#include "host/ProtectedData.h"
#include "hostdb/DemoData.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>

#include <map>

using namespace ovintra;

namespace {

using test::Outcome;

// Each test writes its rows over the fixture's own connection, runs the tool against the same
// database through `url()`, and judges the exit code and the PDF it leaves in `dir`. Tests about
// roles go through `AsNewUser`, which also records the account in `login` so that it can be
// removed again.
class AdminPersonnelCard : public test::HostReferenceDataTest {
protected:
    // The identity number is built from the code, so "0042" gets "P0042", which a test can search
    // for in the PDF. All three employment dates are 15.03.2015, bound once as `:from` and used
    // three times.
    int AddEmployee(const QString& code, const QString& last, const QString& first) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
            "workingfromdate, workingtodate, startworkingdate) VALUES (:code, :first, :last, :pid, '1', 'Neodređeno', "
            ":from, :from, :from)",
            {{"code", code}, {"first", first}, {"last", last}, {"pid", "P" + code}, {"from", QDate(2015, 3, 15)}});
        // Read straight after the insert, because a later insert on this connection would replace
        // the value.
        return static_cast<int>(conn->GetLastInsertID());
    }
    // Encodes a plain 60x80 picture as JPEG in memory and stores it as the employee's 'im' row.
    // The tests only count the images in the PDF, so its content does not matter.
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
    // Where and how the tool runs as a new console user with the role: on the server
    // under the user's own account, on SQLite as the operating-system user of that name.
    struct Run {
        // Empty when the account could not be made; callers must check this before they run the
        // tool.
        QString database;
        // Starts from the test's whole environment, so the tool keeps whatever else it needs there
        // and `AsNewUser` adds a single variable.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    };
    // Only one account exists at a time: a second call in the same test first removes the account
    // of the first, then makes a new one under a fresh name.
    Run AsNewUser(const QString& role) {
        if (!login.isEmpty()) {
            EXPECT_EQ(test::RunAdmin({"user", "remove", login, "--database", url()}).code, 0);
        }
        const QByteArray password = "Karton-7";
        // `Id128` gives 32 hexadecimal digits without braces or dashes. Twelve of them after
        // "ovt_" make a 16-character name that differs from run to run and holds nothing that
        // needs quoting in SQL.
        login = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const Outcome added =
            test::RunAdmin({"user", "add", login, "--role", role, "--database", url()}, password + "\n");
        // The fatal gtest assertions need a function returning void, so the failure is recorded
        // here and an empty `Run` tells the caller to stop.
        if (added.code != 0) {
            ADD_FAILURE() << added.err.toStdString();
            return {};
        }
        Run run{url()};
        // On the server the account logs in itself: its name replaces the user in the URL, and its
        // password goes through the environment, not the argument list.
        if (engine() == db::Engine::MySQL) {
            db::ConnectionSettings settings = db::ConnectionSettings::Parse(url());
            settings.user = login;
            run.database = settings.DisplayUrl();
            run.env.insert("OVINTRA_DB_PASSWORD", QString::fromUtf8(password));
        } else {
            // The SQLite URL carries no account, so the URL stays as it is and `USER` alone says
            // who runs the tool.
            run.env.insert("USER", login);
        }
        return run;
    }
    void TearDown() override {
        // The last account has no later `AsNewUser` call to remove it. `conn` may be unset if the
        // setup did not get that far, and `IF EXISTS` covers a login that was chosen but never
        // created. `arg` replaces only `%1`; the `'%'` for the host has no digit after it and
        // stays.
        if (conn && engine() == db::Engine::MySQL && !login.isEmpty())
            conn->ExecSQL(QString("DROP USER IF EXISTS '%1'@'%'").arg(login));
    }
    // Deleted with its contents when the test object goes, so each test starts with no PDF from
    // another.
    QTemporaryDir dir;
    // Empty until `AsNewUser` is called; from then on it holds the latest account's name.
    QString login;
};

TEST_P(AdminPersonnelCard, WritesTheCardOfTheEmployeeWithTheCode) {
    const int id = AddEmployee("0042", "Đurić", "Šćepan");
    // A second employee, so that a card which ignored the code would show "Anić" and fail the
    // check below.
    AddEmployee("0043", "Anić", "Ana");
    conn->ExecSQL(
        "INSERT INTO hostuser (login, firstname, lastname, active) VALUES ('jelena', 'Jelena', 'Jovanović', 'Y')");
    // Taken before any other insert. The card must turn this id into the name "Jelena Jovanović",
    // which is stored nowhere else.
    const qlonglong user = conn->GetLastInsertID();
    conn->ExecSQL("UPDATE employee SET bankdetailchangeuserid = :u, bankdetailchangedate = :d WHERE employeeid = :id",
                  {{"u", user}, {"d", QDate(2020, 5, 4)}, {"id", id}});
    // 01.09.2001 to 31.08.2005 must come out as exactly 4 years, 0 months and 0 days, which holds
    // only if the last day is counted too. The 'N' of `relatedcompany` is expected as "Ne".
    conn->ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, relatedcompany, "
        "contribution4) VALUES (:id, 'Alfa d.o.o.', :s, :e, 'N', 'N')",
        {{"id", id}, {"s", QDate(2001, 9, 1)}, {"e", QDate(2005, 8, 31)}});
    AddPhoto(id);

    const QString pdf = dir.filePath("karton.pdf");
    const Outcome r = test::RunAdmin({"card", "0042", "--pdf", pdf, "--database", url()});
    // Fatal, because without a card there is nothing to read back.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The expected phrases run across several cells, such as employer, dates and length of
    // service, so the text is joined into one line before the search.
    const QString text = test::OneLine(test::PdfText(pdf));
    for (const char* phrase :
         {"Karton zaposlenog", "Šćepan Đurić", "Kod: 0042", "Lični podaci", "Bankovni podaci", "Jelena Jovanović",
          "Alfa d.o.o. 01.09.2001 31.08.2005 Ne 4 g. 0 m. 0 d.", "Staž kod poslodavca na dan", "(ovintra-admin)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Anić"));
    // Exactly one also means that the card carries no picture besides the photo.
    EXPECT_EQ(test::PdfImageCount(pdf), 1);
}

// Run by a console user (on the server the user's own account, on SQLite the
// operating-system user), the card holds what the user's role may see: without
// the protected data no identity number, account, pay, earnings or photo, but the
// name and the employment; the administrator's holds everything.
TEST_P(AdminPersonnelCard, HoldsWhatTheRoleOfTheUserWhoPrintsItMaySee) {
    const int id = AddEmployee("0042", "Đurić", "Šćepan");
    // The account and the pay are protected while the vocation is not, so one row shows both what
    // must vanish and what must stay.
    conn->ExecSQL(
        "UPDATE employee SET account = '160-1234-56', arrangedsalaryvalue = 98765, vocation = 'Računovođa' "
        "WHERE employeeid = :id",
        {{"id", id}});
    // The restricted card must lose the heading of this section as well as the value 84000, since
    // both are on the list of secrets below.
    conn->ExecSQL(
        "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
        "workinghourprice) VALUES (:id, 2022, 11, 168, 84000, 500)",
        {{"id", id}});
    AddPhoto(id);
    struct Case {
        const char* role;
        // The expected answer for each secret, for the photo and, reversed, for the notice that
        // data was left out.
        bool protectedView;
    };
    for (const Case c : {Case{"Pregled", false}, Case{"Administrator", true}}) {
        SCOPED_TRACE(c.role);
        const Run run = AsNewUser(c.role);
        ASSERT_FALSE(run.database.isEmpty());
        // The role is part of the name, so the second run cannot pass by reading the first one's
        // PDF.
        const QString pdf = dir.filePath(QString("karton-%1.pdf").arg(c.role));
        const Outcome r = test::RunAdmin({"card", "0042", "--pdf", pdf, "--database", run.database}, {}, run.env);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString text = test::OneLine(test::PdfText(pdf));
        for (const char* kept : {"Šćepan Đurić", "Kod: 0042", "Računovođa", "15.03.2015", "Staž kod poslodavca"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept << "\n" << text.toStdString();
        // Compared with the flag, so the check works both ways: "P0042" must be missing for
        // Pregled and present for Administrator. The second run thereby proves that the search
        // would find these strings if they were printed.
        for (const char* secret : {"P0042", "160-1234-56", "98765", "84000", "Prethodne prosečne zarade"})
            EXPECT_EQ(text.contains(QString::fromUtf8(secret)), c.protectedView) << secret << "\n"
                                                                                 << text.toStdString();
        EXPECT_EQ(text.contains("nisu prikazani"), !c.protectedView);
        // On SQLite the card names the operating-system user whose role it shows.
        if (engine() == db::Engine::SQLite) {
            EXPECT_TRUE(text.contains("korisnik: " + login + " (ovintra-admin)")) << text.toStdString();
        }
        EXPECT_EQ(test::PdfImageCount(pdf), c.protectedView ? 1 : 0);
    }
}

// The demo data's longest values on one employee, every date of the form on the
// same day: in either view each comes out whole (a date, an identity number, an
// account, a telephone, an e-mail or a reference number on one line, free text
// broken between its words only) and nothing runs past the page's margin.
TEST_P(AdminPersonnelCard, TheDemoDataLongestValuesComeOutWholeInsideTheMargins) {
    hostdb::FillDemoData(*conn, 300, 1);
    // These must be found unbroken in the text of the PDF; the columns of `freeText` are checked
    // word by word only.
    const QStringList whole = {"personalidentificator",
                               "regcode",
                               "zip",
                               "phone",
                               "email",
                               "contactphone",
                               "account",
                               "voluntarypensionbankaccount",
                               "voluntarypensionpaymentcode"};
    const QStringList freeText = {"lastname",
                                  "firstname",
                                  "regcodeissuer",
                                  "birthplace",
                                  "citizenship",
                                  "address",
                                  "city",
                                  "contactperson",
                                  "contactrelationship",
                                  "bankname",
                                  "voluntarypensionname",
                                  "vocation",
                                  "schoolname",
                                  "educationalprofile",
                                  "organizationunit",
                                  "suborganizationunit",
                                  "community",
                                  "contracttype"};
    auto firstRow = conn->OpenCursor("SELECT MIN(employeeid) FROM employee");
    ASSERT_TRUE(firstRow->Next());
    const qlonglong id = firstRow->Int64(0);
    // One `:d` serves all the date columns; the loop below adds one parameter for each text
    // column.
    db::Params params{{"id", id}, {"d", QDate(2015, 3, 15)}};
    QStringList assignments;
    std::map<QString, QString> longest;
    for (const QString& column : whole + freeText) {
        // The identity number is unique: the employee keeps its own, as long as any.
        const QString where = column == "personalidentificator" ? "employeeid = :id" : column + " IS NOT NULL";
        auto cursor = conn->OpenCursor("SELECT " + column + " FROM employee WHERE " + where, {{"id", id}});
        // The reference creates an empty entry for the column, and the loop replaces it in place.
        QString& value = longest[column];
        while (cursor->Next()) {
            const std::string_view text = cursor->Text(0);
            const QString candidate = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            // Length is counted in characters of the `QString`, not in UTF-8 bytes, so "Đ" counts
            // once. Of equally long values the first one read stays.
            if (candidate.size() > value.size()) value = candidate;
        }
        // A column the demo data leaves empty would otherwise be checked against nothing and pass.
        ASSERT_FALSE(value.isEmpty()) << column.toStdString();
        // The parameter bears the column's name, as in "city = :city", so the statement and
        // `params` grow together.
        assignments << column + " = :" + column;
        params.emplace_back(column, value);
    }
    for (const char* date : {"birthdate", "startworkingdate", "workingfromdate", "workingtodate", "graduationdate",
                             "namedetailchangedate", "contactdetailchangedate", "bankdetailchangedate"})
        assignments << QString(date) + " = :d";
    conn->ExecSQL("UPDATE employee SET " + assignments.join(", ") + " WHERE employeeid = :id", params);
    // The demo data chose the code, and the update above leaves it alone, so it is read back for
    // the command line.
    auto code = conn->OpenCursor("SELECT code FROM employee WHERE employeeid = :id", {{"id", id}});
    ASSERT_TRUE(code->Next());
    const QString employeeCode = QString::fromUtf8(code->Text(0).data(), static_cast<qsizetype>(code->Text(0).size()));

    for (const char* role : {"Administrator", "Pregled"}) {
        SCOPED_TRACE(role);
        const Run run = AsNewUser(role);
        ASSERT_FALSE(run.database.isEmpty());
        const QString pdf = dir.filePath(QString("karton-%1.pdf").arg(role));
        const Outcome r = test::RunAdmin({"card", employeeCode, "--pdf", pdf, "--database", run.database}, {}, run.env);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // A pair such as "fi" may be drawn as a single character, which would keep a correctly
        // printed value from matching.
        const QString layout = test::WithoutLigatures(test::PdfText(pdf));
        const std::vector<test::PdfWord> words = test::PdfWords(pdf);
        // With no words the margin check at the end would pass without looking at anything.
        ASSERT_FALSE(words.empty());
        const bool protectedView = QString(role) == "Administrator";
        // Each shown value's words, as many times as the values hold them: a word cut in two is not among them.
        std::map<QString, int> expected;
        for (const auto& [column, value] : longest) {
            // Columns hidden from this role are not expected. The previous test checks that
            // protected values are really absent.
            if (!protectedView && host::IsProtectedEmployeeColumn(column)) continue;
            if (whole.contains(column)) {
                EXPECT_TRUE(layout.contains(value)) << column.toStdString() << ": " << value.toStdString();
            }
            // Words add up over all the values: one that occurs in both the address and the city
            // is expected twice.
            for (const QString& word : value.split(u' ', Qt::SkipEmptyParts)) ++expected[word];
        }
        std::map<QString, int> shown;
        for (const test::PdfWord& word : words) ++shown[word.text];
        // At least as many, not exactly, because labels and headings may use the same words. A
        // word that is missing counts as 0 and fails.
        for (const auto& [word, count] : expected)
            EXPECT_GE(shown[word], count) << word.toStdString() << "\n" << layout.toStdString();
        // A date cut at the end of a line leaves its first digits without the last.
        EXPECT_GE(layout.count("15.03.2015"), protectedView ? 8 : 5) << layout.toStdString();
        // "15.03.201" is also the start of every whole date, so the counts match only when none is
        // cut: eight whole dates and one cut would give 8 against 9.
        EXPECT_EQ(layout.count("15.03.2015"), layout.count("15.03.201")) << layout.toStdString();
        // The document's margin is 2 cm on either side.
        const double margin = 20 / 25.4 * 72;
        for (const test::PdfWord& word : words)
            EXPECT_LE(word.box.right(), word.pageWidth - margin + 1)
                << word.text.toStdString() << " ends at " << word.box.right() << " of " << word.pageWidth;
    }
}

TEST_P(AdminPersonnelCard, AnUnknownCodeIsAFailureAndWritesNothing) {
    // The row gives the second code something to hit: pasted between quotes it would read `'001'
    // OR '1'='1'` and match this employee.
    AddEmployee("001", "Anić", "Ana");
    // The code is a value, never part of the statement.
    for (const char* code : {"002", "001' OR '1'='1"}) {
        SCOPED_TRACE(code);
        const QString pdf = dir.filePath("x.pdf");
        const Outcome r = test::RunAdmin({"card", code, "--pdf", pdf, "--database", url()});
        // 1 stands for a request that failed, as opposed to the 2 for a wrong command line.
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(code))) << r.err.toStdString();
        // Both codes use the same path, so a file left by the first would fail the second as well.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A `TEST_P` test runs only for the parameters it is instantiated with; this supplies the engines.
OVINTRA_INSTANTIATE_ENGINES(AdminPersonnelCard);

// Needs no fixture, as the arguments are refused before any employee is looked up.
TEST(AdminPersonnelCardUsage, BadArgumentsExitWithTwo) {
    // In turn: no code, no `--pdf`, and two codes. The database is always given, so that its
    // absence cannot be the reason for the refusal.
    const QStringList cases[] = {
        {"card", "--pdf", "x.pdf", "--database", "sqlite::memory:"},
        {"card", "001", "--database", "sqlite::memory:"},
        {"card", "001", "002", "--pdf", "x.pdf", "--database", "sqlite::memory:"},
    };
    test::ExpectUsageErrors(cases);
}

}  // namespace
