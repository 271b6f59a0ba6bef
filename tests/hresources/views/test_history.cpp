// "Istorija izmena" through the real detail form and list on both engines: the
// page reads the history only when shown, newest first, with the data module's
// labels and the forms' words; the field and period filters; printing through
// the console's wizard; the window from the list's pop-up menu.

#include "ChangeLogSupport.h"
#include "DetailFormFixture.h"
#include "ModalAnswer.h"
#include "host/HostTexts.h"
#include "host/Mnemonics.h"
#include "hresources/views/EmployeeHistoryView.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace ovintra;
using namespace ovintra::hresources;
using hrtest::AddEntry;
using hrtest::TEntry;

namespace {

QDateTime At(int day, int hour) { return QDateTime(QDate(2024, 3, day), QTime(hour, 0)); }

// The history is written before a form opens. A test then calls OpenEmployee and ShowForm, brings
// the tab forward with ShowPage and compares what Lines reads from the grid. The five entries that
// belong to Ana make nine lines, since an entry gives one line for each changed column the page
// shows.
class HistoryViewTest : public hrtest::DetailFormTest {
protected:
    void SetUp() override {
        DetailFormTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the code below would go on to use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        ana = AddEmployee("001", "Petrović", "1234567890123");
        other = AddEmployee("002", "Jović");
        const QString key = QString::number(ana);
        // As the recorder writes them: an insert, updates of the employee and of rows that belong to it,
        // the password and the photo, and another employee's change that must not show.
        AddEntry(Conn(), {At(1, 9), "marko", "employee", ana, ana, "I",
                          R"([{"c":"employeeid","n":")" + key +
                              R"("},{"c":"lastname","n":"Petrović"},{"c":"active","n":"Y"},{"c":"email","n":null}])"});
        AddEntry(Conn(), {At(5, 10), "jelena", "employee", ana, ana, "U",
                          R"([{"c":"personalidentificator","o":"111","n":"1234567890123"},)"
                          R"({"c":"birthdate","o":null,"n":"1980-02-29"},{"c":"sex","o":null,"n":"f"}])"});
        // The two numbers are the changed row's id in its own table (5) and the employee it
        // belongs to (ana). The page has to find the entry by the second one, as the table here is
        // not the employee's.
        AddEntry(Conn(), {At(10, 11), "marko", "employeepreviousworking", 5, ana, "U",
                          R"([{"c":"employer","o":"Alfa","n":"Beta"},{"c":"relatedcompany","o":"N","n":"Y"}])"});
        // The entry holds a flag and no values, so the page can show only "(promenjena)" with the
        // old value left empty.
        AddEntry(Conn(), {At(12, 12), "marko", "employeelogin", 3, ana, "U", R"([{"c":"password","changed":true}])"});
        // Falls between the entries of the 12th and the 14th, so a page that ignored the employee
        // would show an extra line in the middle of the expected list.
        AddEntry(Conn(),
                 {At(13, 8), "marko", "employee", other, other, "U", R"([{"c":"lastname","o":"X","n":"Jović"}])"});
        // Only the sizes are recorded, not the picture: 1200 and 3400 appear as "1200 bajtova" and
        // "3400 bajtova".
        AddEntry(Conn(),
                 {At(14, 13), "jelena", "binarydata", 9, ana, "U", R"([{"c":"data","o_size":1200,"n_size":3400}])"});
    }

    TEmployeeHistoryView* Page() { return form->findChild<TEmployeeHistoryView*>("HistoryTS"); }

    // Bringing the tab forward is what makes the page read. The events are processed so that
    // whatever the switch has queued is done before the test looks.
    void ShowPage() {
        form->PageControl->setCurrentWidget(Page());
        QApplication::processEvents();
    }

    // The shown lines, each as its cells joined by '|'.
    static QStringList Lines(const TEmployeeHistoryView& view) {
        // Reads the model's display texts, so column order and formatting are checked too. An
        // empty cell leaves two bars side by side, as in "Prezime||Petrović".
        QStringList lines;
        const QAbstractItemModel* model = view.HistoryGrid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            lines << cells.join('|');
        }
        return lines;
    }

    // In Qt, setCurrentIndex does not emit activated, which stands for a choice made by the user,
    // so it is emitted by hand. The assertion leaves only this helper: after a missing text the
    // test goes on with the old choice.
    static void Choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    int ana = 0, other = 0;
};

TEST_P(HistoryViewTest, PageReadsWhenShownNewestFirstWithTheFormsLabelsAndWords) {
    OpenEmployee(ana);
    ShowForm();
    TEmployeeHistoryView* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(host::WithoutMnemonic(form->PageControl->tabText(form->PageControl->indexOf(page))), "Istorija izmena");
    EXPECT_EQ(page->Reads(), 0) << "opening the form must not read the history";

    ShowPage();
    EXPECT_EQ(page->Reads(), 1);
    // From the newest entry down the lines number 1 + 1 + 2 + 3 + 2 = 9. Within one entry they
    // keep the order in which the columns were recorded.
    const QStringList expected = {
        "14.03.2024 13:00:00|jelena|Slika: izmena|Slika|1200 bajtova|3400 bajtova",
        "12.03.2024 12:00:00|marko|Prijava: izmena|Lozinka||(promenjena)",
        "10.03.2024 11:00:00|marko|Prethodni radni staž: izmena|Poslodavac|Alfa|Beta",
        "10.03.2024 11:00:00|marko|Prethodni radni staž: izmena|Povezano lice|Ne|Da",
        "05.03.2024 10:00:00|jelena|Zaposleni: izmena|JMBG|111|1234567890123",
        "05.03.2024 10:00:00|jelena|Zaposleni: izmena|Datum rođenja||29.02.1980",
        "05.03.2024 10:00:00|jelena|Zaposleni: izmena|Pol||Ženski",
        // The insert without its key and the column it left empty.
        "01.03.2024 09:00:00|marko|Zaposleni: unos|Prezime||Petrović",
        "01.03.2024 09:00:00|marko|Zaposleni: unos|Aktivan||Da",
    };
    EXPECT_EQ(Lines(*page), expected);
    // The note counts entries, not lines: 5 entries stand behind the 9 lines.
    EXPECT_EQ(page->NoteLabel->text(), "Izmena: 5");

    // Shown again after a change: read again, the new entry on top.
    AddEntry(Conn(), {At(15, 9), "marko", "employee", ana, ana, "U", R"([{"c":"city","o":"Niš","n":"Beograd"}])"});
    // The tab has to be left first, because setting the current widget to the page already in
    // front would change nothing and cause no second read.
    form->PageControl->setCurrentIndex(0);
    ShowPage();
    EXPECT_EQ(page->Reads(), 2);
    // value(0) gives an empty string for an empty list, so a page without lines fails the
    // comparison instead of ending the run.
    EXPECT_EQ(Lines(*page).value(0), "15.03.2024 09:00:00|marko|Zaposleni: izmena|Grad|Niš|Beograd");
}

TEST_P(HistoryViewTest, FiltersByFieldAndByPeriod) {
    OpenEmployee(ana);
    ShowForm();
    ShowPage();
    TEmployeeHistoryView& page = *Page();
    // The employee's own fields by their labels, another table's with its name, in the labels' order.
    QStringList choices;
    // The nine lines have nine different fields, which with "(sva polja)" makes ten choices. The
    // insert's key and its empty e-mail address have no line and so no choice either.
    for (int i = 0; i < page.FieldCB->count(); ++i) choices << page.FieldCB->itemText(i);
    EXPECT_EQ(choices, (QStringList{"(sva polja)", "Aktivan", "Datum rođenja", "JMBG", "Lozinka (Prijava)", "Pol",
                                    "Poslodavac (Prethodni radni staž)", "Povezano lice (Prethodni radni staž)",
                                    "Prezime", "Slika (Slika)"}));

    Choose(page.FieldCB, "JMBG");
    EXPECT_EQ(Lines(page), QStringList{"05.03.2024 10:00:00|jelena|Zaposleni: izmena|JMBG|111|1234567890123"});

    // Both days count whole; the chosen field stays chosen while the period holds none of its changes.
    Choose(page.FieldCB, "(sva polja)");
    page.SinceEdit->setDate(QDate(2024, 3, 5));
    page.SinceCB->setChecked(true);
    page.UntilEdit->setDate(QDate(2024, 3, 10));
    page.UntilCB->setChecked(true);
    // The 5th at 10:00 and the 10th at 11:00 both lie inside the period, leaving the three lines
    // of the 5th and the two of the 10th.
    const QStringList period = Lines(page);
    ASSERT_EQ(period.size(), 5) << period.join('\n').toStdString();
    EXPECT_TRUE(period.first().startsWith("10.03.2024 11:00:00"));
    EXPECT_TRUE(period.last().startsWith("05.03.2024 10:00:00"));
    page.SinceEdit->setDate(QDate(2024, 3, 6));
    // The field is chosen while the period from the 6th to the 10th still holds its change. Ending
    // the period on the 9th then takes that change away, and the choice has to survive this.
    Choose(page.FieldCB, "Poslodavac (Prethodni radni staž)");
    page.UntilEdit->setDate(QDate(2024, 3, 9));
    EXPECT_EQ(page.FieldCB->currentText(), "Poslodavac (Prethodni radni staž)");
    EXPECT_TRUE(Lines(page).isEmpty());
    EXPECT_EQ(page.NoteLabel->text(), "Izmena: 0");
}

TEST_P(HistoryViewTest, PrintsTheShownLinesThroughTheConsolesWizard) {
    OpenEmployee(ana);
    ShowForm();
    ShowPage();
    TEmployeeHistoryView& page = *Page();
    Choose(page.FieldCB, "JMBG");
    // Only the start of the period is switched on, so the header must name the field and "od
    // 02.03.2024" and say nothing of an end date.
    page.SinceEdit->setDate(QDate(2024, 3, 2));
    page.SinceCB->setChecked(true);
    page.PrintButton->click();
    // The size is asserted before the first call is read, as indexing an empty list would end the
    // run.
    ASSERT_EQ(console->RunModuleCalls.size(), 1);
    EXPECT_EQ(console->RunModuleCalls[0],
              host::HostText(host::CMN_PRINT_WIZ_NAME) +
                  "|title:Ana Petrović - Istorija izmena;header:polje: JMBG, od 02.03.2024");
    EXPECT_EQ(console->ActiveGrid, nullptr) << "the console's grid is given back";
}

TEST_P(HistoryViewTest, NewEmployeeHasNoHistoryToRead) {
    AppendEmployee();
    ShowForm();
    ShowPage();
    // The page has been shown, yet the count stays at 0: a row not yet stored has no key to look
    // for, and the note tells the user so.
    EXPECT_EQ(Page()->Reads(), 0);
    EXPECT_EQ(Page()->HistoryGrid->model()->rowCount(), 0);
    EXPECT_EQ(Page()->NoteLabel->text(), "Zaposleni još nije upisan, pa nema izmena.");
}

TEST_P(HistoryViewTest, AtMostTheNewestEntriesAndTheNoteSaysSo) {
    // One transaction around the loop spares a commit for each of the many inserts, which would be
    // slow on a database file.
    Conn().StartTransaction();
    // Each entry is one second later than the one before, from 00:00:00 on the 14th. The photo's
    // entry has the later time 13:00 but was written earlier, and the expectation below still puts
    // the last phone change on top, so here the order of writing decides.
    for (int i = 0; i < TEmployeeHistoryView::kMaxEntries; ++i)
        AddEntry(Conn(), {QDateTime(QDate(2024, 3, 14), QTime(0, 0)).addSecs(i), "marko", "employee", ana, ana, "U",
                          QStringLiteral(R"([{"c":"phone","o":"%1","n":"%2"}])").arg(i).arg(i + 1)});
    Conn().Commit();
    OpenEmployee(ana);
    ShowForm();
    ShowPage();
    const QStringList lines = Lines(*Page());
    // Each phone entry gives one line, so the limit in entries is also the number of lines, and
    // the entries of SetUp are pushed out.
    ASSERT_EQ(lines.size(), TEmployeeHistoryView::kMaxEntries);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("Telefon|%1|%2")
                                           .arg(TEmployeeHistoryView::kMaxEntries - 1)
                                           .arg(TEmployeeHistoryView::kMaxEntries)));
    EXPECT_EQ(Page()->NoteLabel->text(), "Prikazano je najnovijih 2000 izmena; starije se vide uz kraći period.");
    // A period before them reaches the older entries (all but the photo of the 14th).
    Page()->UntilEdit->setDate(QDate(2024, 3, 13));
    // The eight lines were not among those shown before, so the period has to limit what is read
    // and not merely hide lines already on the page.
    Page()->UntilCB->setChecked(true);
    EXPECT_EQ(Lines(*Page()).size(), 8);
}

TEST_P(HistoryViewTest, ListPopupOpensTheWindowForTheSelectedEmployee) {
    THResourcesViewerForm frame;
    frame.show();
    OpenEmployee(ana);
    const QList<QAction*> menu = frame.PopupMenu->actions();
    const qsizetype at = menu.indexOf(frame.EmployeeDelete);
    // indexOf gives -1 for a missing action, and -1 + 1 would pick the first menu entry by
    // mistake. The next assertion keeps the entry after it within the menu.
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, menu.size());
    QAction* history = menu.at(at + 1);
    EXPECT_EQ(history->objectName(), "EmployeeHistory");
    EXPECT_EQ(history->text(), "Istorija izmena...");

    // Usable while the list's commands are off, as in the picker: it changes nothing.
    frame.EnableCommands(false);
    QStringList seen;
    int rows = -1;
    // Set up before the trigger, because a modal window holds up the caller until it closes. The
    // callback therefore takes the title and row count while the window is open and then closes
    // it.
    test::WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<TEmployeeHistoryForm*>(modal);
        ASSERT_NE(window, nullptr);
        seen << window->windowTitle();
        rows = window->View()->HistoryGrid->model()->rowCount();
        window->close();
    });
    history->trigger();
    EXPECT_EQ(seen, QStringList{"Istorija izmena – Ana Petrović"});
    // The window shows the same nine lines as the page in the detail form.
    EXPECT_EQ(rows, 9);
}

OVINTRA_INSTANTIATE_ENGINES(HistoryViewTest);

}  // namespace
