// The program speaks Serbian Latin: Qt's own dialogs through the shipped
// translation, calendars and numbers through the sr_Latn_RS locale, and amounts
// typed and shown with ',' and '.' that store exactly what was meant.

#include "TestDatabase.h"

#include "host/Localization.h"
#include "platform/db/TZQuery.h"
#include "platform/rtl/NumberFormat.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ovintra;
using namespace ovintra::db;

namespace {

// Builds Qt widgets and database fields after InstallSerbianLocale and checks the texts they show
// and accept. The widget tests need only one install before they start, while the database suite
// installs again in SetUp and adds its own connection and amount table. There a number travels
// from a DOUBLE column into a field, out as display or edit text, back through SetText and Post,
// and is compared by exact equality, so the slightest rounding on the way fails.
class Localization : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(host::InstallSerbianLocale()); }
};

TEST_F(Localization, QtDialogsShowSerbianTexts) {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), "U redu");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Otkaži");
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), "Sačuvaj");

    QFileDialog files(nullptr, QString(), QString(), QStringLiteral("Slike (*.jpg)"));
    // The labels looked up below are widgets of Qt's own dialog, and a native dialog would leave
    // them uncreated.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = files.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), "Traži u:");
    const auto* fileName = files.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text(), "&Naziv datoteke:");

    QPrintPreviewDialog preview;
    EXPECT_EQ(preview.windowTitle(), "Pregled pre štampe");
}

TEST_F(Localization, CalendarStartsOnMondayWithSerbianNames) {
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar.locale().standaloneMonthName(12), "decembar");
    // Day 1 is Monday in QLocale. Only the first three letters count, so a short name with a
    // trailing dot passes too.
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).left(3), "pon");
    EXPECT_EQ(rtl::DisplaySeparators().decimal, u',');
    EXPECT_EQ(rtl::DisplaySeparators().thousands, u'.');
}

// Stored doubles survive being shown, edited as text and posted back, bit for bit,
// and amounts typed the Serbian way store the number meant.
class LocalizedAmounts : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the code below would go on for a test already given up.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(host::InstallSerbianLocale());
        conn = NewConnection();
        // The engines spell an automatic key differently: %1 takes the key definition and %2 the
        // table option, which is empty outside MySQL.
        const bool my = engine() == Engine::MySQL;
        conn->ExecSQL(QString("CREATE TABLE amount (amountid %1, value DOUBLE)%2")
                          .arg(my ? "BIGINT AUTO_INCREMENT PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT",
                               my ? " ENGINE=InnoDB" : ""));
    }

    // Sorting by amountid returns the rows in the order they were inserted, which lets a test pair
    // row i with element i of its array. The query only borrows conn, so it has to go before the
    // fixture does.
    std::unique_ptr<TZQuery> Open() {
        auto q = std::make_unique<TZQuery>(conn.get());
        q->AddField<TLargeintField>("amountid");
        q->AddField<TFloatField>("value").SetDisplayFormat("#,##0.00");
        q->SetSQL("SELECT amountid, value FROM amount ORDER BY amountid");
        q->Open();
        return q;
    }

    std::unique_ptr<TZConnection> conn;
};

TEST_P(LocalizedAmounts, ShownEditedAndTypedValuesRoundTrip) {
    // 1.0 / 3.0 is the hardest case: two decimals would bring back 0.33, and only about 17
    // significant digits restore the same double.
    const double stored[] = {150000.5, 0.1, 1234567.89, -42.25, 1.0 / 3.0, 999999999.99};
    for (const double v : stored) conn->ExecSQL("INSERT INTO amount (value) VALUES (:v)", {{"v", v}});
    {
        auto q = Open();
        EXPECT_EQ(q->FieldByName("value").DisplayText(), "150.000,50");
        for (q->First(); !q->Eof(); q->Next()) {
            TField& value = q->FieldByName("value");
            // Text() is the form meant for editing. Posting DisplayText() instead would cut 1/3
            // down to the two decimals of the display format.
            const QString text = value.Text();
            q->Edit();
            value.SetText(text);
            q->Post();
        }
    }
    // A second query reads the rows again, so the comparison sees what the database holds and not
    // what the first query kept in memory.
    auto q = Open();
    int i = 0;
    for (q->First(); !q->Eof(); q->Next(), ++i) EXPECT_EQ(q->FieldByName("value").AsFloat(), stored[i]) << i;

    struct Typed {
        const char* text;
        double value;
    };
    // A lone dot before one digit is read as the decimal sign, so "150000.5" keeps its half, while
    // the repeated dots of "1.234.567" only group the thousands.
    const Typed typed[] = {{"150.000,50", 150000.5}, {"150000.5", 150000.5}, {"1.234.567", 1234567}, {"0,05", 0.05}};
    q->First();
    for (const Typed& t : typed) {
        q->Edit();
        q->FieldByName("value").SetText(QString::fromUtf8(t.text));
        q->Post();
        auto again = Open();
        EXPECT_EQ(again->FieldByName("value").AsFloat(), t.value) << t.text;
    }
    // Two commas cannot make one number. The row is already in edit state when SetText throws, so
    // Cancel is needed to drop the edit.
    q->Edit();
    EXPECT_ANY_THROW(q->FieldByName("value").SetText("1.234,5,6"));
    q->Cancel();
}

OVINTRA_INSTANTIATE_ENGINES(LocalizedAmounts);

}  // namespace
