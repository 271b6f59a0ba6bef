// "Štampaj karton" on the detail form: the card follows the form's entry table,
// shows the photo, the previous employment with the length of service as of the
// moment of printing, the previous earnings and who printed it, and reaches the
// console's print wizard only for a stored employee. Read back from the PDF.

#include "DetailFormFixture.h"
#include "PdfRead.h"
#include "host/ProtectedData.h"
#include "hresources/data/EmployeeAccess.h"
#include "hresources/detail/DetailFormEntries.h"
#include "hresources/detail/EmployeePhoto.h"
#include "hresources/detail/PersonnelCard.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gmock/gmock.h>

using namespace ovintra;
using namespace ovintra::hresources;
using testing::HasSubstr;

namespace {

// The console's wizard as far as the module sees it: it keeps what it was handed, as a PDF.
class TRecordingDocumentPrint : public host::TInterfacedObject, public host::IDocumentPrint {
public:
    explicit TRecordingDocumentPrint(QString pdf) : pdf_(std::move(pdf)) {}
    bool QueryInterface(const host::TGUID& iid, void** out) override {
        if (iid == host::IDocumentPrint::IID) return Answer<host::IDocumentPrint>(this, out);
        return TInterfacedObject::QueryInterface(iid, out);
    }
    void PrintDocument(const QString& params, const QTextDocument& document) override {
        Params << params;
        WriteCardPdf(document, pdf_);
    }
    QStringList Params;

private:
    QString pdf_;
};

QByteArray Jpeg() {
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class PersonnelCardTest : public hrtest::DetailFormTest {
protected:
    void SetUp() override {
        DetailFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pdf = dir.filePath("karton.pdf");
        printer = host::MakeIntf<TRecordingDocumentPrint>(pdf);
        console->DocumentPrint = printer;
        // The day of the length-of-service example: hired 2015-03-15, shown on 2023-03-14.
        clock = std::make_unique<host::TScopedHook<host::TClockHook>>(
            host::SetClockHook, [] { return QDateTime(QDate(2023, 3, 14), QTime(10, 30)); });
    }
    void TearDown() override {
        clock.reset();
        if (dm) dm->SetAccess(TEmployeeAccess::Everything());
        DetailFormTest::TearDown();
    }
    QTemporaryDir dir;
    QString pdf;
    host::TIntfPtr<TRecordingDocumentPrint> printer;
    std::unique_ptr<host::TScopedHook<host::TClockHook>> clock;
};

TEST_P(PersonnelCardTest, ShowsEveryGroupOfTheFormThePhotoTheServiceAndWhoPrinted) {
    const int id = AddEmployee("0042", "<b>Marić</b>", "P0042");
    Conn().ExecSQL(
        "UPDATE employee SET firstname = 'Ana', workingfromdate = :d, workingtodate = :d, sex = 'f', "
        "maritalstatus = 'm', city = 'Niš', account = '160-1234-56', workingstateid = 2, "
        "employeetransportzoneid = :zone, namedetailchangeuserid = 8, namedetailchangedate = :d, active = 'Y' "
        "WHERE employeeid = :id",
        {{"d", QDate(2015, 3, 15)}, {"zone", zoneB}, {"id", id}});
    const char* insertPeriod =
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, relatedcompany, "
        "contribution4) VALUES (:id, :e, :s, :f, :r, 'N')";
    Conn().ExecSQL(insertPeriod,
                   {{"id", id}, {"e", "Alfa d.o.o."}, {"s", QDate(2001, 9, 1)}, {"f", QDate(2005, 8, 31)}, {"r", "N"}});
    Conn().ExecSQL(insertPeriod,
                   {{"id", id}, {"e", "Beta a.d."}, {"s", QDate(2006, 1, 16)}, {"f", QDate(2008, 3, 15)}, {"r", "Y"}});
    Conn().ExecSQL(
        "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
        "workinghourprice) VALUES (:id, 2022, 11, 168, 84000, 500)",
        {{"id", id}});
    InsertEmployeePhoto(Conn(), id, Jpeg());

    OpenEmployee(id);
    THResourcesDetailForm& f = ShowForm();
    f.PrintCardButton->click();
    EXPECT_EQ(BoxTexts().toStdString(), "");
    ASSERT_EQ(printer->Params.size(), 1);
    EXPECT_EQ(printer->Params[0].toStdString(), "title:Ana <b>Marić</b> - Karton zaposlenog;header:");

    const QString text = test::OneLine(test::PdfText(pdf));
    ASSERT_FALSE(text.isEmpty());
    // The name is text, not markup.
    EXPECT_THAT(text.toStdString(), HasSubstr("Ana <b>Marić</b>"));
    for (const char* caption : {"Karton zaposlenog", "Lični podaci", "Kontakt podaci", "Bankovni podaci",
                                "Detalji posla", "Prethodni radni staž", "Prethodne prosečne zarade"})
        EXPECT_THAT(text.toStdString(), HasSubstr(caption));
    // Every entry of the form, by the form's label.
    for (const TDetailEntry& entry : DetailFormEntries()) {
        if (!entry.column) continue;
        const QString label = entry.label ? QString::fromUtf8(entry.label)
                                          : dm->EmployeeZQ->FieldByName(QLatin1String(entry.column)).DisplayLabel();
        EXPECT_THAT(text.toStdString(), HasSubstr(label.toStdString())) << entry.name;
    }
    // Values as the form shows them: coded values as words, keys as names, the stamp's user by name.
    for (const char* value : {"0042", "P0042", "Ženski", "U braku", "Niš", "160-1234-56", "Bolovanje", "Zona B",
                              "Jelena Jovanović", "15.03.2015"})
        EXPECT_THAT(text.toStdString(), HasSubstr(value));
    // Each period and the sums as of the moment of printing.
    EXPECT_THAT(text.toStdString(), HasSubstr("Alfa d.o.o. 01.09.2001 31.08.2005 Ne 4 g. 0 m. 0 d."));
    EXPECT_THAT(text.toStdString(), HasSubstr("Beta a.d. 16.01.2006 15.03.2008 Da 2 g. 1 m. 29 d."));
    EXPECT_THAT(text.toStdString(), HasSubstr("7 g. 11 m. 27 d."));
    EXPECT_THAT(text.toStdString(), HasSubstr("14 g. 1 m. 28 d."));
    EXPECT_THAT(text.toStdString(), HasSubstr("na dan 14.03.2023"));
    EXPECT_THAT(text.toStdString(), HasSubstr("2022 11 168 84000.00 500.00"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Štampano 14.03.2023 10:30, korisnik: Marko Marković"));
    EXPECT_EQ(test::PdfImageCount(pdf), 1);
}

TEST_P(PersonnelCardTest, OnlyAStoredEmployeeIsPrintedAndOnlyThroughTheWizard) {
    // A new employee the checks refuse: nothing is stored and nothing printed.
    AppendEmployee();
    THResourcesDetailForm& f = ShowForm();
    dm->EmployeeZQlastname->Clear();
    f.PrintCardButton->click();
    EXPECT_TRUE(printer->Params.isEmpty());
    EXPECT_FALSE(BoxTexts().isEmpty());
    EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);
    CloseForm();
    Boxes.clear();

    // Without the console's wizard the clerk is told which module is missing.
    const int id = AddEmployee("001");
    console->DocumentPrint.reset();
    OpenEmployee(id);
    ShowForm().PrintCardButton->click();
    EXPECT_THAT(BoxTexts().toStdString(), HasSubstr("Čarobnjak"));
    EXPECT_FALSE(QFile::exists(pdf));
}

// Printed by a user whose role does not see the protected data ("Pregled"): the
// card leaves them out, the photo and the earnings too, and still says who the
// employee is and how long they worked.
TEST_P(PersonnelCardTest, WithoutTheProtectedDataInViewTheCardLeavesThemOut) {
    const int id = AddEmployee("0042", "Marić", "0101990710001");
    Conn().ExecSQL(
        "UPDATE employee SET firstname = 'Ana', workingfromdate = :d, workingtodate = :d, city = 'Niš', "
        "account = '160-1234-56', arrangedsalaryvalue = 98765, birthplace = 'Kraljevo', vocation = 'Računovođa', "
        "bankdetailchangeuserid = 8, bankdetailchangedate = :d WHERE employeeid = :id",
        {{"d", QDate(2015, 3, 15)}, {"id", id}});
    Conn().ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, relatedcompany, "
        "contribution4) VALUES (:id, 'Alfa d.o.o.', :s, :f, 'N', 'N')",
        {{"id", id}, {"s", QDate(2001, 9, 1)}, {"f", QDate(2005, 8, 31)}});
    Conn().ExecSQL(
        "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
        "workinghourprice) VALUES (:id, 2022, 11, 168, 84000, 500)",
        {{"id", id}});
    InsertEmployeePhoto(Conn(), id, Jpeg());
    console->Security->Rights = {QString::fromLatin1(host::rights::kEmployeesView)};
    console->Security->Role = QStringLiteral("Pregled");
    dm->SetAccess(TEmployeeAccess::FromConsole(console.get()));

    OpenEmployee(id);
    ShowForm().PrintCardButton->click();
    EXPECT_EQ(BoxTexts().toStdString(), "");
    ASSERT_EQ(printer->Params.size(), 1);
    const std::string text = test::OneLine(test::PdfText(pdf)).toStdString();
    ASSERT_FALSE(text.empty());
    for (const char* kept :
         {"Karton zaposlenog", "Ana Marić", "Kod: 0042", "Računovođa", "15.03.2015", "Prethodni radni staž",
          "Alfa d.o.o. 01.09.2001 31.08.2005 Ne 4 g. 0 m. 0 d.", "Staž kod poslodavca na dan 14.03.2023",
          "Detalji posla", "nisu prikazani", "Štampano 14.03.2023 10:30"})
        EXPECT_THAT(text, HasSubstr(kept));
    for (const char* gone : {"0101990710001", "160-1234-56", "Niš", "Kraljevo", "98765", "84000",
                             "Prethodne prosečne zarade", "Bankovni podaci", "Kontakt podaci", "Bez fotografije"})
        EXPECT_THAT(text, testing::Not(HasSubstr(gone)));
    // No protected entry comes out, not even by its label (where no other label holds it).
    QStringList shown, hidden;
    for (const TDetailEntry& entry : DetailFormEntries()) {
        if (!entry.column) continue;
        const QString label = entry.label ? QString::fromUtf8(entry.label)
                                          : dm->EmployeeZQ->FieldByName(QLatin1String(entry.column)).DisplayLabel();
        (host::IsProtectedEmployeeColumn(QLatin1String(entry.column)) ? hidden : shown) << label;
    }
    ASSERT_FALSE(hidden.isEmpty());
    for (const QString& label : hidden) {
        if (shown.filter(label).isEmpty()) {
            EXPECT_THAT(text, testing::Not(HasSubstr(label.toStdString())));
        }
    }
    EXPECT_EQ(test::PdfImageCount(pdf), 0);
}

OVINTRA_INSTANTIATE_ENGINES(PersonnelCardTest);

}  // namespace
