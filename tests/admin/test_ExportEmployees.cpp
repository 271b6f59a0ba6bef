// ovintra-admin export employees: the list's CSV and an Excel workbook with
// typed cells, on both engines, read back by an independent reader.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"
#include "XlsxRead.h"
#include "host/TDBIniFile.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ovintra;

namespace {

using test::Outcome;

class AdminExportEmployees : public test::HostReferenceDataTest {
protected:
    void AddEmployee(const QString& code, const QString& last, const QString& first, const QVariantMap& more = {}) {
        QVariantMap values{{"code", code},
                           {"firstname", first},
                           {"lastname", last},
                           {"personalidentificator", "P" + code},
                           {"communitycode", "101"},
                           {"contracttype", "Neodređeno"},
                           {"workingfromdate", QDate(2015, 3, 16)},
                           {"workingtodate", QDate(2015, 3, 16)},
                           {"startworkingdate", QDate(2015, 3, 16)}};
        for (auto it = more.begin(); it != more.end(); ++it) values[it.key()] = it.value();
        QStringList names, marks;
        db::Params params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            marks << ":" + it.key();
            params.emplace_back(it.key(), it.value());
        }
        conn->ExecSQL("INSERT INTO employee (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", params);
    }
    // The cell of the first data row under the title.
    static const test::XlsxCell* Cell(const test::XlsxSheet& sheet, std::size_t row, const QString& title) {
        if (sheet.rows.empty()) return nullptr;
        for (std::size_t c = 0; c < sheet.rows[0].size(); ++c)
            if (sheet.rows[0][c].value == title && row < sheet.rows.size() && c < sheet.rows[row].size())
                return &sheet.rows[row][c];
        return nullptr;
    }
};

TEST_P(AdminExportEmployees, CsvIsTheListsExportOnStandardOutputOrInAFile) {
    // Stored in the opposite order to the expected output, so the test fails if rows simply come
    // out as inserted. The address contains the separator, which is why it is expected in quotes.
    AddEmployee("002", "Šarić", "Đorđe", {{"city", "Niš"}, {"address", "Kralja Petra 1; stan 3"}});
    AddEmployee("001", "Anić", "Ana");
    const Outcome r = test::RunAdmin({"export", "employees", "--format", "csv", "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Without the option "Računaj godine staža" the list has no whole years.
    const QString expected =
        "\xEF\xBB\xBF"
        "Prezime;Ime;Kod;JMBG;Opis;Adresa;Grad;Telefon;Račun u banci;Tip ugovora;Radno mesto;Organizaciona jed.;"
        "Pod organ. jed.\r\n"
        "Anić;Ana;001;P001;;;;;;Neodređeno;;;\r\n"
        "Šarić;Đorđe;002;P002;;\"Kralja Petra 1; stan 3\";Niš;;;Neodređeno;;;\r\n";
    // The whole output is compared, so the byte order mark, the CRLF line ends and the empty
    // fields count too. Anić has five empty fields between P001 and the contract type, for the
    // columns Opis to Račun u banci.
    EXPECT_EQ(r.out.toStdString(), expected.toStdString());

    // The setting is stored in the database under test, so the next run of the command picks it up
    // and adds the years column at the end.
    host::TDBIniFile(conn.get()).WriteBool("HResources", "CalculateWorkingYears", true);
    QTemporaryDir dir;
    const Outcome f = test::RunAdmin(
        {"export", "employees", "--format", "csv", "--output", dir.filePath("z.csv"), "--database", url()});
    ASSERT_EQ(f.code, 0) << f.err.toStdString();
    // With --output the data goes to the file alone; nothing may be repeated on standard output.
    EXPECT_TRUE(f.out.isEmpty());
    QFile file(dir.filePath("z.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    // A title line and two employees, each ended by CRLF, split into three texts plus an empty one
    // after the last line end.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(";Godine staža")) << lines[0].toStdString();
}

TEST_P(AdminExportEmployees, XlsxOfEveryFieldHasRealCellTypes) {
    // Values that are easily spoiled in a spreadsheet: a code with leading zeros, a leap day, and
    // a description that looks like a formula but must stay text.
    AddEmployee("0042", "Đurić", "Šćepan",
                {{"sex", "m"},
                 {"children", 2},
                 {"coefficient", 1.25},
                 {"arrangedsalaryvalue", 123456.78},
                 {"birthdate", QDate(1980, 2, 29)},
                 {"active", "Y"},
                 {"minsalary", "N"},
                 {"description", "=1+1"}});
    AddEmployee("0043", "Anić", "Ana");
    QTemporaryDir dir;
    const QString path = dir.filePath("zaposleni.xlsx");
    const Outcome r = test::RunAdmin(
        {"export", "employees", "--format", "xlsx", "--columns", "all", "--output", path, "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const test::XlsxSheet sheet = test::ReadXlsx(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    // The title row and two employees. The exact count also makes the direct access to rows[1]
    // below valid.
    ASSERT_EQ(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.freezePanes, "A2");
    EXPECT_TRUE(sheet.titlesBold);
    // Anić was inserted second but comes first, so Đurić is in row 2. The lookups below depend on
    // that order.
    EXPECT_EQ(sheet.rows[1][0].value, "Anić");

    struct Case {
        const char* title;
        const char* type;
        const char* value;
    };
    // The expected values show the conversions: the stored "m" appears as Muški, "Y" and "N"
    // become booleans, and dates are read back in ISO form. Adresa was never set, so its cell must
    // have neither type nor value.
    const Case cases[] = {
        {"Prezime", "s", "Đurić"},
        {"Kod", "s", "0042"},
        {"Pol", "s", "Muški"},
        {"Dece", "n", "2"},
        {"Koeficient", "n", "1.25"},
        {"Bruto vrednost", "n", "123456.78"},
        {"Datum rođenja", "d", "1980-02-29"},
        {"Datum zaposlenja", "d", "2015-03-16"},
        {"Aktivan", "b", "true"},
        {"Min. osn. dopr.", "b", "false"},
        {"Opis", "s", "=1+1"},
        {"Adresa", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const test::XlsxCell* cell = Cell(sheet, 2, QString::fromUtf8(c.title));
        // Stops the test before the null pointer would be used; the trace names the title that was
        // not found.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->type.toStdString(), c.type);
        EXPECT_EQ(cell->value.toStdString(), c.value);
    }
    // Used without a null check because the loop above has already required both titles to exist
    // in this row.
    EXPECT_EQ(Cell(sheet, 2, "Datum rođenja")->numberFormat, "dd.mm.yyyy");
    EXPECT_EQ(Cell(sheet, 2, "Bruto vrednost")->numberFormat, "0.00");
    for (double width : sheet.widths) EXPECT_GE(width, 6.0);
}

TEST_P(AdminExportEmployees, ManyEmployeesAllArrive) {
    // The 500 employees requested here are the ones counted below, where the title row makes it
    // 501.
    hostdb::FillDemoData(*conn, 500, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("z.xlsx");
    const Outcome r =
        test::RunAdmin({"export", "employees", "--format", "xlsx", "--output", path, "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const test::XlsxSheet sheet = test::ReadXlsx(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.rows.size(), 501u);
}

OVINTRA_INSTANTIATE_ENGINES(AdminExportEmployees);

TEST(AdminExportEmployeesUsage, BadArgumentsExitWithTwoAndWriteNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("x.xlsx");
    const QStringList cases[] = {
        {"export"},
        {"export", "salaries", "--format", "csv", "--database", "sqlite::memory:"},
        {"export", "employees", "--database", "sqlite::memory:"},
        {"export", "employees", "--format", "ods", "--database", "sqlite::memory:"},
        {"export", "employees", "--format", "xlsx", "--database", "sqlite::memory:"},
        {"export", "employees", "--format", "csv", "--columns", "some", "--database", "sqlite::memory:"},
        {"export", "employees", "extra", "--format", "csv", "--database", "sqlite::memory:"},
    };
    test::ExpectUsageErrors(cases);
    // An output that cannot be written is a failure, and the database is never created.
    const QString db = dir.filePath("none.db");
    const Outcome missing =
        test::RunAdmin({"export", "employees", "--format", "xlsx", "--output", out, "--database", "sqlite:" + db});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(QFile::exists(db));
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
