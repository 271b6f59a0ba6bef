// ovintra-admin import employees / import template, run as an administrator's
// script runs them, on both engines: exit codes, the error file, the dry run.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ovintra;

namespace {

using test::Outcome;

// Runs the employee import and its template command on CSV files in a temporary directory, then
// compares the exit code, the messages, the error file and the number of stored employees. Write
// prepares the input, RunAdmin runs the command on the database given by url(), and Employees
// counts through the fixture's own connection, so the check does not rely on what the command
// reports. ReadAll answers "<missing>" for a file it cannot open, which keeps an absent file
// distinct from an empty one in a failed comparison.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The assertion leaves only this function, not the calling test, and it requires a void return
// type. The file is closed when the function ends, so the bytes are written out before a command
// reads them.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class AdminImport : public test::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
    }
    int Employees() {
        auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM employee");
        return cursor->Next() ? static_cast<int>(cursor->Int64(0)) : -1;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The title is row 1, so Jović is row 2 and Perić row 3. The error tests append to this text and
// rely on that numbering.
const QByteArray kGood = QStringLiteral(
                             "Prezime;Ime;JMBG;Šifra opš.\r\n"
                             "Jović;Ana;0101990710011;101\r\n"
                             "Perić;Marko;0202990710022;101\r\n")
                             .toUtf8();

TEST_P(AdminImport, DryRunThenImportExitZero) {
    Write(Path("zaposleni.csv"), kGood);
    // The dry run goes first, while the table is empty: it must announce two new employees and
    // leave the count at 0. The real run then stores the same file.
    const Outcome check =
        test::RunAdmin({"import", "employees", Path("zaposleni.csv"), "--dry-run", "--database", url()});
    ASSERT_EQ(check.code, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("novih: 2")) << check.out.toStdString();
    EXPECT_EQ(Employees(), 0);
    // Without refused rows no error file may appear, not even under the default name made from the
    // input's name.
    EXPECT_FALSE(QFile::exists(Path("zaposleni-greske.csv")));

    const Outcome done = test::RunAdmin({"import", "employees", Path("zaposleni.csv"), "--database", url()});
    ASSERT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains("Svi redovi su upisani")) << done.out.toStdString();
    EXPECT_EQ(Employees(), 2);
}

TEST_P(AdminImport, RefusedRowsExitOneWithTheErrorFileAndNothingStored) {
    const QByteArray bad = kGood + QStringLiteral("Lazić;Iva;0101990710011;101;višak\r\n").toUtf8() +
                           QStringLiteral(";Bez;0303990710033;101\r\n").toUtf8();
    Write(Path("zaposleni.csv"), bad);
    for (const bool dryRun : {true, false}) {
        SCOPED_TRACE(dryRun);
        QStringList args{"import", "employees", Path("zaposleni.csv"), "--database", url()};
        if (dryRun)
            args << "--dry-run"
                 << "--errors" << Path("problemi.csv");
        const Outcome r = test::RunAdmin(args);
        EXPECT_EQ(r.code, 1) << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(Employees(), 0);
        const QByteArray bytes = ReadAll(dryRun ? Path("problemi.csv") : Path("zaposleni-greske.csv"));
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));  // a spreadsheet opens it with the letters intact
        const QString errors = QString::fromUtf8(bytes);
        EXPECT_TRUE(errors.startsWith(QStringLiteral("Red;Kolona;Vrednost;Greška\r\n"))) << errors.toStdString();
        EXPECT_TRUE(
            errors.contains(QStringLiteral("4;JMBG;0101990710011;JMBG se ponavlja u datoteci: isti je u redu 2")))
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("\r\n4;;višak;Vrednost u 5. koloni, a zaglavlje ima 4 kolone.")))
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("\r\n5;Prezime;;"))) << errors.toStdString();
        EXPECT_TRUE(r.out.contains("odbijenih: 2")) << r.out.toStdString();
    }
}

TEST_P(AdminImport, TemplateAndUsageErrors) {
    // Printing the template needs no --database.
    const Outcome printed = test::RunAdmin({"import", "template"});
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.out.startsWith(QStringLiteral("Aktivan;Adresa;"))) << printed.out.toStdString();
    EXPECT_TRUE(printed.out.contains(QStringLiteral(";Prezime;")));

    const Outcome written = test::RunAdmin({"import", "template", Path("sablon.csv")});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadAll(Path("sablon.csv"))), printed.out);
    // The template itself imports as nothing.
    const Outcome empty = test::RunAdmin({"import", "employees", Path("sablon.csv"), "--database", url()});
    EXPECT_EQ(empty.code, 0) << empty.err.toStdString();

    // The valid input has to exist so that the cases naming it fail for their own flaw and not for
    // an absent file.
    Write(Path("zaposleni.csv"), kGood);
    // An input file that does not exist counts as a usage error with code 2, unlike refused rows,
    // which give 1.
    const QStringList usage[] = {
        {"import"},
        {"import", "employees"},
        {"import", "employees", Path("nema.csv"), "--database", url()},
        {"import", "departments", Path("zaposleni.csv")},
        {"import", "employees", Path("zaposleni.csv"), "--database", url(), "--nepoznata"},
        {"import", "employees", Path("zaposleni.csv"), "višak", "--database", url()},
        {"import", "template", "--dry-run"},
    };
    for (const QStringList& args : usage) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = test::RunAdmin(args);
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Had one of the refused commands imported the valid file after all, the count would be 2.
    EXPECT_EQ(Employees(), 0);
}

OVINTRA_INSTANTIATE_ENGINES(AdminImport);

}  // namespace
