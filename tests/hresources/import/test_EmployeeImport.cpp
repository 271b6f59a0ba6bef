// Importing employees from CSV files made as spreadsheets and programs make
// them, on both engines: what is stored, every problem a dry run finds with the
// database left as it was, all or nothing, and the list's own export coming
// back in unchanged.

#include "ViewsFixture.h"
#include "host/ChangeLog.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/import/EmployeeImport.h"
#include "hresources/views/GridCsvExport.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/db/TZConnection.h"
#include "platform/db/TZQuery.h"

#include <QElapsedTimer>

#include <QPushButton>
#include <QStringEncoder>

#include <gmock/gmock.h>

using namespace ovintra;
using namespace ovintra::hresources;
using ::testing::HasSubstr;

namespace {

// Each helper goes through Conn(), the connection the import is given too, so a test sees what a
// run left behind as soon as it returns. The usual pattern is to take a Snapshot, run Import, and
// then compare the counts in the summary with what the table really holds.
class EmployeeImportTest : public viewtest::ViewsTest {
protected:
    // A new TEmployeeImport is made for each call, so a real run that follows a dry run reads the
    // file again and takes nothing over from it. Without a progress argument the callback is
    // empty, and the run can be neither watched nor stopped.
    TImportSummary Import(const QByteArray& file, bool dryRun, const TImportProgress& progress = {}) {
        TEmployeeImport import(Conn(), file);
        return import.Run(dryRun, progress);
    }
    // Every column of every employee, in key order: what "unchanged" compares.
    QString Snapshot() {
        // The fixed order matters: two snapshots are compared as plain strings, and without it the
        // same rows could come back in another order and look like a change.
        auto cursor = Conn().OpenCursor("SELECT * FROM employee ORDER BY employeeid");
        QString text;
        while (cursor->Next()) {
            for (int c = 0; c < cursor->ColumnCount(); ++c) {
                const std::string_view v = cursor->Text(c);
                // A null is spelled out so that a column going from null to an empty text, or
                // back, still shows as a difference. The view's size is passed on because a
                // string_view need not end in a zero byte.
                text += cursor->IsNull(c) ? QStringLiteral("<null>") : QString::fromUtf8(v.data(), qsizetype(v.size()));
                text += u'|';
            }
            text += u'\n';
        }
        return text;
    }
    // Both arguments are pasted into the SQL as they are, so the column may be an expression, such
    // as LENGTH(code) or phone || '/' || lastname. Only the first row is read, so the condition
    // has to pick out a single employee. A missing row and a null come back as marker texts, which
    // makes a failed comparison say which of the two it met.
    QString Value(const QString& column, const QString& where) {
        auto cursor = Conn().OpenCursor("SELECT " + column + " FROM employee WHERE " + where);
        if (!cursor->Next()) return QStringLiteral("<no row>");
        if (cursor->IsNull(0)) return QStringLiteral("<null>");
        const std::string_view v = cursor->Text(0);
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    // Lists the problems for a failing assertion's output, one to a line. The row fills %1 first;
    // column, value and message then go in through one call, so a value that itself holds
    // something like "%4" is not filled in again.
    static std::string Problems(const TImportSummary& summary) {
        std::string text;
        for (const TImportProblem& p : summary.problems)
            text += QStringLiteral("%1 [%2] '%3': %4\n").arg(p.row).arg(p.column, p.value, p.message).toStdString();
        return text;
    }
};

// The result has no mark that tells its encoding, so the import has to work it out from the bytes.
QByteArray Cp1250(const QString& text) {
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

// `count` new employees, enough of them for the history to be written in more than one slice.
QByteArray NewEmployees(int count) {
    // The header has no Kod column, so each row is a new employee whose code the import must
    // supply. The identity numbers run from 2000000000001 for n = 1 and so stay unique and 13
    // digits long; they need the LL constant because they do not fit in 32 bits.
    QString text = QStringLiteral("Prezime;Ime;JMBG;Šifra opš.\r\n");
    for (int n = 1; n <= count; ++n)
        text += QStringLiteral("Prezime%1;Ime%1;%2;101\r\n").arg(n).arg(2000000000000LL + n);
    return text.toUtf8();
}

// The cases run one after another in the same database, so each has its own identity number: it
// lets the condition find the right employee, and it keeps a later case from being refused as a
// duplicate of an earlier one.
TEST_P(EmployeeImportTest, StoresFilesAsSpreadsheetsAndProgramsWriteThem) {
    // One file with what the import should make of it: the encoding and separator it detects, and
    // the columns of the one employee it stores.
    struct Case {
        const char* name;
        QByteArray file;
        const char* encoding;
        char separator;
        const char* where;  // the stored employee
        std::vector<std::pair<const char*, QString>> stored;
    };
    // The expected values also cover conversion: "Muški" becomes m, "1,5" becomes 1.5 and
    // 01.01.1990 becomes 1990-01-01. The contract type in the first case and the marital status in
    // the second are not in their files, so they show the defaults given to a new employee. The
    // second header mixes field names with the title Adresa, and both kinds must be recognised.
    const Case cases[] = {
        {"spreadsheet, cp1250, ';', CRLF",
         Cp1250(QStringLiteral("Prezime;Ime;JMBG;Šifra opš.;Pol;Koeficient;Datum rođenja;Aktivan\r\n"
                               "Đorđević;Šćepan;0101990710011;101;Muški;1,5;01.01.1990;N\r\n")),
         "windows-1250",
         ';',
         "personalidentificator = '0101990710011'",
         {{"lastname", "Đorđević"},
          {"firstname", "Šćepan"},
          {"sex", "m"},
          {"coefficient", "1.5"},
          {"birthdate", "1990-01-01"},
          {"active", "N"},
          {"contracttype", "Neodređeno"}}},
        {"UTF-8 with BOM, ',', a quoted comma",
         QByteArray("\xEF\xBB\xBF") +
             QStringLiteral("lastname,firstname,personalidentificator,communitycode,Adresa\r\n"
                            "Živković,Čedomir,0202990710022,101,\"Knez Mihailova 5, stan 3\"\r\n")
                 .toUtf8(),
         "UTF-8 (BOM)",
         ',',
         "personalidentificator = '0202990710022'",
         {{"lastname", "Živković"}, {"address", "Knez Mihailova 5, stan 3"}, {"maritalstatus", "s"}}},
        {"quoted line breaks and doubled quotes, LF",
         QStringLiteral("Prezime;Ime;JMBG;Šifra opš.;Opis;Adresa\n"
                        "Petrović;Ana;0303990710033;101;\"prvi red\r\ndrugi \"\"red\"\"\";\"Ulica 1\nBeograd\"\n")
             .toUtf8(),
         "UTF-8",
         ';',
         "personalidentificator = '0303990710033'",
         {{"description", "prvi red\r\ndrugi \"red\""}, {"address", "Ulica 1\nBeograd"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built here and not through Import, because the detected encoding and separator are read
        // from the object before it runs.
        TEmployeeImport import(Conn(), c.file);
        EXPECT_EQ(import.Table().encoding.toStdString(), c.encoding);
        EXPECT_EQ(import.Table().separator, QChar(c.separator));
        const TImportSummary summary = import.Run(false);
        ASSERT_TRUE(summary.problems.empty()) << Problems(summary);
        EXPECT_TRUE(summary.stored);
        EXPECT_EQ(summary.added, 1);
        for (const auto& [column, value] : c.stored)
            EXPECT_EQ(Value(column, c.where).toStdString(), value.toStdString()) << column;
        // A generated code, as the detail form proposes it.
        EXPECT_EQ(Value("LENGTH(code)", c.where), "3");
    }
}

// The same faulty file goes through a dry run and a real one. Both must report the same problems
// in the same order, and both must leave the table as it was.
TEST_P(EmployeeImportTest, DryRunFindsEveryProblemAndNeitherRunChangesAnything) {
    Employee("Stari", "Sava", "001");  // its identity number is "P001"
    // One character over the limit of 30 that the message for row 6 names.
    const QString lastname31(31, u'a');
    // Rows are numbered with the header as row 1, so Jović is row 2 and the second Ilić is row 9.
    // Only rows 2 and 8 have nothing wrong with them: the first holder of a repeated identity
    // number or code is accepted, and the later one is refused.
    const QByteArray file = QStringLiteral(
                                "Prezime;Ime;Kod;JMBG;Šifra opš.;Pol;Datum rođenja;Napomena\r\n"
                                "Jović;Ana;;1111111111111;101;Ženski;01.02.1990;x\r\n"
                                "Perić;Iva;;1111111111111;101;Ženski;01.02.1990;\r\n"
                                "Lazić;Marko;;p001 ;101;Muški;31.02.1990;\r\n"
                                ";Mira;;2222222222222;101;Ženska;01.01.1991;\r\n"
                                "%1;Nina;;3333333333333;101;Ženski;;\r\n"
                                "Ωmega;Zoja;;4444444444444;;Ženski;;\r\n"
                                "Ilić;Vera;005;5555555555555;101;Ženski;;\r\n"
                                "Ilić;Vesna;005;6666666666666;101;Ženski;;\r\n")
                                .arg(lastname31)
                                .toUtf8();
    const QString before = Snapshot();
    // Only a part of the message is given, enough to tell which rule refused the value.
    struct Expected {
        int row;
        const char* column;
        const char* message;
    };
    // The order is part of the test, since problems are compared by position. They go by row, but
    // not by column within a row: in row 4 the bad date comes before the identity number, and in
    // row 5 the unknown Pol comes before the empty Prezime, which stands first in the file.
    const Expected expected[] = {
        {1, "Napomena", "Nepoznata kolona"},
        {3, "JMBG", "JMBG se ponavlja u datoteci: isti je u redu 2"},
        {4, "Datum rođenja", "nije ispravan datum"},
        // Compared as the unique key compares: case and trailing blanks aside.
        {4, "JMBG", "JMBG već ima zaposleni Stari Sava (001)"},
        {5, "Pol", "nije jedna od ponuđenih vrednosti"},
        {5, "Prezime", "Prezime"},
        {6, "Prezime", "duži od 30"},
        {7, "Prezime", "kodna strana 1250"},
        {7, "Šifra opš.", "Šifra opš."},
        {9, "Kod", "Kod se ponavlja u datoteci: isti je u redu 8"},
    };
    for (const bool dryRun : {true, false}) {
        SCOPED_TRACE(dryRun ? "dry run" : "real run");
        const TImportSummary summary = Import(file, dryRun);
        // This has to stop the test when the count differs, because the loop below indexes the
        // problems by the expected list's length.
        ASSERT_EQ(summary.problems.size(), std::size(expected)) << Problems(summary);
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(summary.problems[i].row, expected[i].row);
            EXPECT_EQ(summary.problems[i].column.toStdString(), expected[i].column);
            EXPECT_THAT(summary.problems[i].message.toStdString(), HasSubstr(expected[i].message));
        }
        // The value is reported as the file has it, small letter and trailing blank included,
        // although the comparison with P001 ignores both.
        EXPECT_EQ(summary.problems[3].value.toStdString(), "p001 ");
        // The header's unknown column is a problem but not a refused row. Rows 3, 4, 5, 6, 7 and 9
        // make the six refused, even though rows 4, 5 and 7 have two problems each. The two good
        // rows are still counted as added in the real run, so "added" alone does not mean that
        // anything was stored.
        EXPECT_EQ(summary.rows, 8);
        EXPECT_EQ(summary.refused, 6);
        EXPECT_EQ(summary.added, 2);
        EXPECT_FALSE(summary.stored);
        EXPECT_EQ(Snapshot().toStdString(), before.toStdString());
    }
}

// A row's code decides what happens to it: a code in the table updates that employee, while an
// empty or unknown one adds a new employee. Twelve employees are prepared and the file names ten
// of them, which leaves 011 and 012 to show that those not in the file are left alone.
TEST_P(EmployeeImportTest, KnownCodesUpdateTheirColumnsOthersAreNewEmployees) {
    for (int i = 1; i <= 12; ++i)
        Employee(QStringLiteral("Prezime%1").arg(i), "Ime", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                 {{"phone", "011-000"}});
    QString text = QStringLiteral("Kod;Telefon;Prezime;Ime;JMBG;Šifra opš.\r\n");
    // The first argument fills both the code and the identity number, the second both the phone
    // and the surname. For i = 3 the row is 003;064-3;Prezime3;Ime;P003;101, so it repeats the
    // employee's own identity number, which must not count as a duplicate.
    for (int i = 1; i <= 10; ++i)
        text += QStringLiteral("%1;064-%2;Prezime%2;Ime;P%1;101\r\n").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    text += QStringLiteral(";065-1;Novaković;Nada;7777777777777;101\r\n");
    text += QStringLiteral("X-77;065-2;Novak;Nikola;8888888888888;101\r\n");
    const QString untouched = Value("phone || '/' || lastname", "code = '011'");

    // The dry run gives the same counts as the real run below, yet the phone of 003 must still be
    // the old one afterwards.
    const TImportSummary check = Import(text.toUtf8(), true);
    EXPECT_TRUE(check.problems.empty()) << Problems(check);
    EXPECT_EQ(check.updated, 10);
    EXPECT_EQ(check.added, 2);
    EXPECT_EQ(Value("phone", "code = '003'"), "011-000");

    const TImportSummary done = Import(text.toUtf8(), false);
    ASSERT_TRUE(done.problems.empty()) << Problems(done);
    EXPECT_TRUE(done.stored);
    EXPECT_EQ(done.updated, 10);
    EXPECT_EQ(done.added, 2);
    // The twelve from before and the two new ones; the ten updates add no rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 14);
    EXPECT_EQ(Value("phone", "code = '003'"), "064-3");
    // Columns the file does not hold stay as they were.
    EXPECT_EQ(Value("contracttype", "code = '003'"), "Neodređeno");
    EXPECT_EQ(Value("workingfromdate", "code = '003'"), "2020-01-01");
    EXPECT_EQ(Value("phone || '/' || lastname", "code = '011'"), untouched);
    // The empty code is the module's next one; an unknown code is kept.
    EXPECT_EQ(Value("lastname", "code = '013'"), "Novaković");
    EXPECT_EQ(Value("lastname", "code = 'X-77'"), "Novak");

    // The same file again changes nothing.
    const QString before = Snapshot();
    // Novaković's row had no code, so sent again as it was it would mean another new employee with
    // an identity number already taken. With the code 013 it was given, all twelve rows name
    // employees that exist.
    text.replace(QStringLiteral(";065-1;"), QStringLiteral("013;065-1;"));
    const TImportSummary again = Import(text.toUtf8(), false);
    EXPECT_TRUE(again.problems.empty()) << Problems(again);
    EXPECT_EQ(again.unchanged, 12);
    // Rows equal to what is stored are counted as unchanged, not as updated.
    EXPECT_EQ(again.updated + again.added, 0);
    EXPECT_EQ(Snapshot().toStdString(), before.toStdString());
}

// An existing employee is there so that the snapshot has something to lose.
TEST_P(EmployeeImportTest, EmptyFilesAreRefusedAHeaderAloneImportsNothing) {
    Employee("Stari", "Sava", "001");
    const QString before = Snapshot();
    // No bytes at all, a byte order mark alone and line breaks alone all count as an empty file.
    for (const QByteArray& empty : {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\r\n\r\n")}) {
        const TImportSummary summary = Import(empty, false);
        ASSERT_EQ(summary.problems.size(), 1u) << Problems(summary);
        // Row 0 stands for the file as a whole, since the header is already row 1.
        EXPECT_EQ(summary.problems[0].row, 0);
        EXPECT_THAT(summary.problems[0].message.toStdString(), HasSubstr("prazna"));
        EXPECT_FALSE(summary.stored);
    }
    // This header lacks the identity number, and that is no problem as long as no row follows.
    const TImportSummary header = Import("Prezime;Ime\r\n", false);
    EXPECT_TRUE(header.problems.empty()) << Problems(header);
    EXPECT_EQ(header.rows, 0);
    EXPECT_EQ(Snapshot().toStdString(), before.toStdString());

    // The quote before Jović is never closed, so the rest of the file falls inside it. The message
    // names row 2, where the quote opens.
    const TImportSummary open = Import("Prezime;Ime\r\n\"Jović;Ana\r\n", true);
    ASSERT_EQ(open.problems.size(), 1u);
    EXPECT_THAT(open.problems[0].message.toStdString(), HasSubstr("u redu 2 nije zatvoren"));
}

// The template is read back with the reader for CSV tables and then given to the import itself, so
// a title that is written but not recognised would show up here.
TEST_P(EmployeeImportTest, TemplateHoldsEveryImportableColumnAndImportsAsNothing) {
    THResourcesDM dm;
    const QByteArray file = ImportTemplateCsv(dm);
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    const QStringList titles = host::ReadCsvTable(file).header;
    QStringList labels;
    for (const db::TField* field : ImportableFields(dm)) labels << field->DisplayLabel();
    // Compares the order as well as the names: the template's columns follow ImportableFields.
    EXPECT_EQ(titles, labels);
    EXPECT_TRUE(titles.contains("Prezime") && titles.contains("JMBG") && titles.contains("Pol"));
    EXPECT_FALSE(titles.contains("Godine staža") || titles.contains("employeeid"));
    TEmployeeImport import(Conn(), file);
    // Run alone would not say which column failed; checking the kind of each names the title in
    // the failure.
    for (const TImportColumn& column : import.Columns())
        EXPECT_EQ(column.kind, TImportColumnKind::Imported) << column.title.toStdString();
    EXPECT_TRUE(import.Run(false).problems.empty());
}

// An employee list exported and imported again must count as unchanged, row by row. That holds
// only if the export's quoting and the import's reading undo each other exactly.
TEST_P(EmployeeImportTest, TheListsExportComesBackUnchanged) {
    // Puts the column Godine staža into the export. It is not an importable column, so the import
    // has to accept it without reporting a problem.
    SetCalculateWorkingYears(true);
    // The values are the awkward ones: a separator, quotes and a line break within one text, and
    // texts that start with =, -, + or @, which spreadsheets take for formulas. The next employee
    // has a value in apostrophes, which must keep both.
    Employee("Đurić", "Žarko", "001",
             {{"description", "opis; sa \"navodnicima\"\r\ni novim redom"},
              {"address", "=HYPERLINK(\"x\")"},
              {"city", "Niš"},
              {"phone", "-12"},
              {"account", "+381 11"},
              {"vocation", "@radnik"}});
    Employee("Šešelj", "Ćirko", "002", {{"organizationunit", "Uprava"}, {"suborganizationunit", "'Pravna'"}});
    Employee("Anić", "Ana", "003", {{"contracttype", "Određeno"}});
    THResourcesViewerForm viewer;
    THResourcesNavigatorForm navigator;
    // The search comes before the export, which is written from the viewer's grid.
    navigator.FindButton->click();
    QByteArray file = GridCsv(*viewer.DBG);
    ASSERT_THAT(file.toStdString(), HasSubstr("Godine staža"));

    const QString before = Snapshot();
    const TImportSummary summary = Import(file, false);
    EXPECT_TRUE(summary.problems.empty()) << Problems(summary);
    EXPECT_EQ(summary.unchanged, 3);
    EXPECT_EQ(summary.updated + summary.added, 0);
    EXPECT_EQ(Snapshot().toStdString(), before.toStdString());

    // An edited cell is the one change.
    file.replace(QStringLiteral("Određeno").toUtf8(), QStringLiteral("Na probni rad").toUtf8());
    const TImportSummary edited = Import(file, false);
    EXPECT_TRUE(edited.problems.empty()) << Problems(edited);
    EXPECT_EQ(edited.updated, 1);
    EXPECT_EQ(Value("contracttype", "code = '003'"), "Na probni rad");
    EXPECT_EQ(Value("address", "code = '001'"), "=HYPERLINK(\"x\")");
}

// The file's size is what is tested here: its single fault is in the very last row, so a run that
// stored rows as it went would leave thousands behind.
TEST_P(EmployeeImportTest, ALargeFileIsStoredWholeOrNotAtAllAndReportsItsProgress) {
    QString text = QStringLiteral("Prezime;Ime;JMBG;Šifra opš.;Adresa;Opis;Radno mesto;Telefon;Email\r\n");
    int rows = 0;
    // The size counts UTF-16 units, and in UTF-8 no such text gets shorter, so the file has at
    // least as many bytes. The number of rows follows from the size, which is why the checks below
    // are written in terms of it.
    while (text.size() < 6 * 1024 * 1024) {
        ++rows;
        text += QStringLiteral(
                    "Prezime%1;Ime%1;%2;101;Bulevar kralja Aleksandra %1, Beograd;"
                    "Zaposleni uvezen iz velike datoteke, red %1, sa dužim opisom posla;"
                    "Samostalni referent za kadrovske poslove;011/%1;ime%1@primer.rs\r\n")
                    .arg(rows)
                    .arg(1000000000000LL + rows);
    }
    // The last row repeats the first one's identity number: nothing of the file is stored.
    const QString last = QStringLiteral("Poslednji;Red;%1;101;x;y;z;1;a@b\r\n");
    const QByteArray refusedFile = (text + last.arg(QStringLiteral("1000000000001"))).toUtf8();
    const QByteArray good = (text + last.arg(QStringLiteral("9999999999999"))).toUtf8();
    ASSERT_GE(good.size(), 6 * 1024 * 1024);

    const TImportSummary refused = Import(refusedFile, false);
    ASSERT_EQ(refused.problems.size(), 1u) << Problems(refused);
    // The header is row 1 and the generated employees take rows 2 to rows + 1, so the extra one is
    // row rows + 2.
    EXPECT_EQ(refused.problems[0].row, rows + 2);
    EXPECT_FALSE(refused.stored);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);

    int reports = 0, lastDone = 0, cancelAt = 0;
    // Returning false asks the import to stop, so the first report already ends it. The count
    // noted there must be below the number of rows, or the stop would have been heard only after
    // the work was done.
    const TImportSummary cancelled = Import(good, false, [&](TImportStage, int done, int) {
        cancelAt = done;
        return false;
    });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.stored);
    EXPECT_LT(cancelAt, rows);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);

    // The count is remembered for the Rows stage only, but each report is held against it, so a
    // later stage may not report less than the rows already done. The total includes the extra
    // last row.
    const TImportSummary stored = Import(good, false, [&](TImportStage stage, int done, int total) {
        EXPECT_GE(done, lastDone);
        EXPECT_EQ(total, rows + 1);
        if (stage == TImportStage::Rows) lastDone = done;
        ++reports;
        return true;
    });
    ASSERT_TRUE(stored.problems.empty()) << Problems(stored);
    EXPECT_TRUE(stored.stored);
    // The last report for the rows has to reach the total and not stop at the last full step.
    EXPECT_EQ(lastDone, rows + 1);
    EXPECT_GE(reports, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), rows + 1);
    EXPECT_EQ(Value("email", "personalidentificator = '9999999999999'"), "a@b");
}

// A stop is heard while the rows are written and while they are recorded, and
// stores nothing; the commit says so before it begins and cannot be stopped.
TEST_P(EmployeeImportTest, AStopIsHeardUntilTheCommitWhichCannotBeStopped) {
    // History is switched on because the Recording stage and the changelog counts below depend on
    // it.
    host::RecordChanges(Conn(), 7, QStringLiteral("marko"));
    constexpr int kRows = 2500;
    const QByteArray file = NewEmployees(kRows);
    // The stage whose report is answered with false, and whether the file should be stored all the
    // same.
    struct Case {
        TImportStage stopAt;
        bool stored;
    };
    // The run that stores comes last. Its employees stay in the table, so a further run of the
    // same file would be refused for repeated identity numbers, and the counts of zero would no
    // longer hold.
    for (const Case c :
         {Case{TImportStage::Rows, false}, Case{TImportStage::Recording, false}, Case{TImportStage::Saving, true}}) {
        SCOPED_TRACE(static_cast<int>(c.stopAt));
        std::vector<TImportStage> stages;
        const TImportSummary summary = Import(file, false, [&](TImportStage stage, int done, int total) {
            // Repeated reports of one stage are folded into one entry, which leaves the order of
            // the stages whatever the number of reports.
            if (stages.empty() || stages.back() != stage) stages.push_back(stage);
            EXPECT_LE(done, total);
            if (stage == TImportStage::Recording) {
                EXPECT_EQ(total, kRows);
            }
            // In the Saving case this also returns false, and the import must disregard it: the
            // file is stored and the summary does not say cancelled.
            return stage != c.stopAt;
        });
        EXPECT_TRUE(summary.problems.empty()) << Problems(summary);
        EXPECT_EQ(summary.stored, c.stored);
        EXPECT_EQ(summary.cancelled, !c.stored);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), c.stored ? kRows : 0);
        // The history goes with the data: one entry for each stored employee, and none left over
        // from a stopped run.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE tablename = 'employee'"), c.stored ? kRows : 0);
        // A stored run passes through all three stages in this order. A stopped one must report
        // nothing beyond the stage that stopped it.
        if (c.stored)
            EXPECT_EQ(stages, (std::vector{TImportStage::Rows, TImportStage::Recording, TImportStage::Saving}));
        else
            EXPECT_EQ(stages.back(), c.stopAt);
    }
}

OVINTRA_INSTANTIATE_ENGINES(EmployeeImportTest);

// A clerk adds an employee while an import's transaction is open, its new rows
// written and read back for the history: the clerk's insert does not wait for the
// import (the lock wait would end after a second), and both are stored as meant.
class EmployeeImportOnServer : public EmployeeImportTest {};

// The clerk's insert is made inside the progress callback, so the import cannot go on until it
// returns. If the insert needed a lock held by the import, that lock could not be released
// meanwhile, and the wait would end in an error.
TEST_P(EmployeeImportOnServer, AClerkAddsAnEmployeeMeanwhileWithoutWaitingForTheImport) {
    host::RecordChanges(Conn(), 7, QStringLiteral("marko"));
    Employee(QStringLiteral("Stari"), QStringLiteral("Zaposleni"), QStringLiteral("001"));
    // The same database address as the fixture's, but a connection of its own and so a separate
    // transaction. The shorter timeout is set before the connection is made from these settings.
    db::ConnectionSettings settings = db::ConnectionSettings::Parse(url());
    settings.timeoutSeconds = 2;  // a lock wait ends after a second
    db::TZConnection clerk(settings);
    clerk.Connect();
    // Another user name, so that the history can tell the clerk's entry from the import's.
    host::RecordChanges(clerk, 8, QStringLiteral("ana"));
    db::TZQuery added(&clerk);
    // The condition is there to find nobody; the query only supplies the fields for the new row.
    // It is opened before the import starts, which leaves just the append and the post to be
    // timed.
    added.SetSQL(QStringLiteral("SELECT * FROM employee WHERE employeeid = 0"));
    added.Open();

    constexpr int kRows = 2500;
    QString failure;
    qint64 waited = -1;
    bool tried = false;
    const TImportSummary summary = Import(NewEmployees(kRows), false, [&](TImportStage stage, int, int) {
        // Saving: every row the import writes or reads is behind it, its transaction still open.
        if (stage != TImportStage::Saving || tried) return true;
        // Keeps the insert to a single try, however many times Saving is reported. It also shows
        // afterwards that the callback got this far.
        tried = true;
        QElapsedTimer clock;
        clock.start();
        // An error is kept for the check after the run, so that it does not travel up through the
        // import that is calling back.
        try {
            added.Append();
            const std::pair<const char*, QVariant> values[] = {
                {"lastname", QStringLiteral("Klerković")}, {"firstname", QStringLiteral("Ana")},
                {"code", QStringLiteral("K-1")},           {"personalidentificator", QStringLiteral("PK-1")},
                {"communitycode", QStringLiteral("101")},  {"contracttype", QStringLiteral("Neodređeno")},
                {"workingfromdate", QDate(2020, 1, 1)},    {"workingtodate", QDate(2020, 1, 1)},
                {"startworkingdate", QDate(2020, 1, 1)}};
            for (const auto& [name, value] : values) added.FieldByName(QLatin1String(name)).SetValue(value);
            added.Post();
        } catch (const OvintraError& error) {
            failure = error.message();
        }
        // Taken after the catch, so a wait that ended in an error is measured as well.
        waited = clock.elapsed();
        return true;
    });
    ASSERT_TRUE(tried);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Below the one second at which a lock wait gives up, with some room left for a slow insert.
    EXPECT_LT(waited, 900);
    ASSERT_TRUE(summary.stored) << Problems(summary);
    EXPECT_EQ(summary.added, kRows);

    // The imported employees, Stari and the clerk's own.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), kRows + 2);
    EXPECT_EQ(Value("lastname", "code = 'K-1'"), "Klerković");
    EXPECT_EQ(Value("firstname", "personalidentificator = '2000000000001'"), "Ime1");
    // Each insert has its one entry, under whoever made it.
    const QString clerks = Value("employeeid", "code = 'K-1'");
    // Matching the row key as well as the user shows that the entry carries the key of the clerk's
    // employee and not that of a row inserted by the import.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'I' AND username = 'ana' AND rowkey = " + clerks), 1);
    // Stari is added after recording was switched on for this connection, yet the expected count
    // has no entry for him: it covers the import's rows alone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'I' AND username = 'marko'"), kRows);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'I'"), kRows + 1);
}

// This test runs on MySQL only, as it needs a second connection writing while the first one's
// transaction is open.
INSTANTIATE_TEST_SUITE_P(Engines, EmployeeImportOnServer, ::testing::Values(db::Engine::MySQL),
                         ::ovintra::test::EngineParamName);

}  // namespace
