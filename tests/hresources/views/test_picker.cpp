// The employee picker through its real dialog on both engines: choosing by OK
// and by double-click, cancelling, the array variant with and without marked
// rows, the window setting, and the snap-in's employee service over it.

#include "ViewsFixture.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "hresources/views/GetEmployeeUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Four employees and a way to work a modal dialog. GetEmployee does not return until the dialog
// closes, so each test first hands WithPicker the steps to take, then calls GetEmployee, and
// checks afterwards what came back. The steps store what they see in the test's local variables.
class PickerTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Ana and Marko get a city while Ivan and Žana get none, which gives the tests both filled
        // and empty values. The names begin with P, M, Đ and Š, so the sorted list differs from
        // the order of insertion.
        Employee("Petrović", "Ana", "001", {{"city", "Niš"}, {"address", "Vojvode Mišića 4"}});
        marko = Employee("Marić", "Marko", "002", {{"city", "Čačak"}});
        Employee("Đurić", "Ivan", "003");
        Employee("Šarić", "Žana", "004");
    }
    // Runs `act` on the picker once it shows.
    static void WithPicker(std::function<void(TGetEmployeeForm&)> act) {
        // The steps are moved into the callback because it runs later, after WithPicker has
        // returned. Local variables they refer to must live until the GetEmployee call that
        // follows is over.
        viewtest::WhenModal([act = std::move(act)](QWidget* modal) {
            auto* form = qobject_cast<TGetEmployeeForm*>(modal);
            if (!form) {
                ADD_FAILURE() << "another window showed: " << modal->metaObject()->className();
                // Closing the unexpected window lets the waiting call return, so the test fails
                // instead of hanging.
                modal->close();
                return;
            }
            act(*form);
        });
    }
    // Without a last name the search lists all four employees.
    static void SearchIn(TGetEmployeeForm& form, const QString& lastname = {}) {
        form.FNavigator->SearchVLE->SetValues("lastname", lastname);
        form.FNavigator->FindButton->click();
    }
    // The id of Marić, to check that the chosen record carries the key as well as the names.
    int marko = 0;
};

TEST_P(PickerTest, OkOnAnEmptyListKeepsTheDialogOpenAndCancelReturnsFalse) {
    bool openAfterOk = false;
    QString caption;
    WithPicker([&](TGetEmployeeForm& form) {
        caption = form.windowTitle();
        // OK is tried on both kinds of empty list: before a search has run, and after one that
        // finds nobody. The second result is joined to the first with &&, so both must leave the
        // dialog open.
        form.OKButton->click();
        openAfterOk = form.isVisible();
        SearchIn(form, "Nema");
        form.OKButton->click();
        openAfterOk = openAfterOk && form.isVisible();
        form.CancelButton->click();
    });
    host::TEmployeeDesc employee;
    // Filled beforehand to show that cancelling leaves the caller's record untouched.
    employee.ID = 42;
    employee.LastName = "ostaje";
    EXPECT_FALSE(GetEmployee(employee));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(caption, "Izaberite zaposlenog");
    EXPECT_EQ(employee.ID, 42);
    EXPECT_EQ(employee.LastName, "ostaje");
    // OK on an empty list is refused without a message box.
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(PickerTest, OkFillsTheRecordFromTheChosenRow) {
    WithPicker([](TGetEmployeeForm& form) {
        SearchIn(form, "Pet");
        form.OKButton->click();
    });
    host::TEmployeeDesc employee;
    ASSERT_TRUE(GetEmployee(employee));
    EXPECT_GT(employee.ID, 0);
    EXPECT_EQ(employee.LastName, "Petrović");
    EXPECT_EQ(employee.FirstName, "Ana");
    // No identity number was passed to the fixture; the expected one is the code 001 with a P in
    // front.
    EXPECT_EQ(employee.PersonalIdentificator, "P001");
    EXPECT_EQ(employee.City, "Niš");
    EXPECT_EQ(employee.Address, "Vojvode Mišića 4");

    // Empty values give empty texts.
    WithPicker([](TGetEmployeeForm& form) {
        SearchIn(form, "Đur");
        form.OKButton->click();
    });
    // The record still holds "Niš" and "Vojvode Mišića 4" from the first call, so the empty values
    // must overwrite them and not be skipped.
    ASSERT_TRUE(GetEmployee(employee));
    EXPECT_EQ(employee.LastName, "Đurić");
    EXPECT_TRUE(employee.City.isEmpty());
    EXPECT_TRUE(employee.Address.isEmpty());
}

TEST_P(PickerTest, DoubleClickOnARowChoosesItInsteadOfEditing) {
    WithPicker([](TGetEmployeeForm& form) {
        SearchIn(form);
        widgets::TDBGrid* grid = form.FViewer->DBG;
        // Row 1 is the second row, Marić. Going through the header finds the column that stands
        // first on screen, even if columns have been moved.
        const QModelIndex second = grid->model()->index(1, grid->horizontalHeader()->logicalIndex(0));
        // An item view takes mouse events through its viewport, and visualRect gives its answer in
        // the viewport's coordinates.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    });
    ASSERT_TRUE(GetEmployee());
    // Sorted: Đurić, Marić, Petrović, Šarić; the dataset is left on the choice.
    EXPECT_EQ(HResourcesDM->EmployeeZQlastname->AsString(), "Marić");
}

TEST_P(PickerTest, ArrayWithoutMarksHoldsTheCurrentRowWithMarksTheMarkedInListOrder) {
    WithPicker([](TGetEmployeeForm& form) {
        SearchIn(form);
        // With nothing marked, the choice falls back to the dataset's current row. Record numbers
        // start at 1, so record 3 is Petrović, which is row 2 of the model.
        form.FViewer->DBG->selectionModel()->clearSelection();
        HResourcesDM->EmployeeZQ->SetRecNo(3);
        form.OKButton->click();
    });
    // Starts with five blank entries, so the size of 1 shows that the array is replaced and not
    // added to.
    host::TEmployeeDescArr employees(5);
    ASSERT_TRUE(GetEmployee(employees));
    ASSERT_EQ(employees.size(), 1u);
    EXPECT_EQ(employees[0].LastName, "Petrović");

    bool multi = false;
    WithPicker([&](TGetEmployeeForm& form) {
        SearchIn(form);
        widgets::TDBGrid* grid = form.FViewer->DBG;
        multi = grid->Options().testFlag(widgets::TDBGridOption::dgMultiSelect);
        grid->selectionModel()->clearSelection();
        // Marked in the order 3, 0, 1 but expected back as 0, 1, 3: Đurić, Marić, Šarić. Select
        // adds each row to those already marked, where ClearAndSelect would keep just the last.
        for (int row : {3, 0, 1})
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.OKButton->click();
    });
    ASSERT_TRUE(GetEmployee(employees));
    EXPECT_TRUE(multi);
    ASSERT_EQ(employees.size(), 3u);
    EXPECT_EQ(employees[0].LastName, "Đurić");
    EXPECT_EQ(employees[1].LastName, "Marić");
    EXPECT_EQ(employees[1].ID, marko);
    EXPECT_EQ(employees[2].LastName, "Šarić");
    // The dataset is left on the last marked row in list order, although Marić was the last one
    // marked.
    EXPECT_EQ(HResourcesDM->EmployeeZQlastname->AsString(), "Šarić");

    // Cancelled: the array stays as it was.
    WithPicker([](TGetEmployeeForm& form) { form.CancelButton->click(); });
    EXPECT_FALSE(GetEmployee(employees));
    EXPECT_EQ(employees.size(), 3u);
}

TEST_P(PickerTest, GetWindowSettingOpensTheDialogMaximised) {
    // Starts as true so that the check for false also proves that the steps ran in the dialog.
    bool maximised = true;
    QSize size;
    QPoint centre;
    WithPicker([&](TGetEmployeeForm& form) {
        maximised = form.windowState().testFlag(Qt::WindowMaximized);
        size = form.size();
        centre = form.frameGeometry().center();
        form.CancelButton->click();
    });
    GetEmployee();
    EXPECT_FALSE(maximised);
    EXPECT_EQ(size, QSize(TGetEmployeeForm::DesignedWidth, TGetEmployeeForm::DesignedHeight));
    const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
    // Within a window frame of the centre; placed anywhere else it would be hundreds of pixels off.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 100);

    // Stored through the connection between two calls, so the next dialog has to pick up the
    // setting when it opens.
    host::TDBIniFile(&Conn()).WriteBool("Appearance", "GetWindow", true);
    WithPicker([&](TGetEmployeeForm& form) {
        maximised = form.windowState().testFlag(Qt::WindowMaximized);
        form.CancelButton->click();
    });
    GetEmployee();
    EXPECT_TRUE(maximised);
}

TEST_P(PickerTest, TheSnapinsEmployeeServiceRunsThePicker) {
    auto factory = host::TIntfPtr<host::ISnapinFactory>::Adopt(GetSnapinFactory());
    auto snapin = factory->GetSnapin(console.get());
    auto service = snapin.Query<host::IEmployeeService>();
    ASSERT_TRUE(service);
    WithPicker([](TGetEmployeeForm& form) {
        SearchIn(form, "Mar");
        form.OKButton->click();
    });
    db::TDataSet* dataSet = nullptr;
    // The service has two forms of the call. This one hands out the data module's own dataset,
    // standing on the chosen row, and the one below fills a record.
    ASSERT_TRUE(service->GetEmployee(dataSet));
    EXPECT_EQ(dataSet, HResourcesDM->EmployeeZQ);
    EXPECT_EQ(HResourcesDM->EmployeeZQlastname->AsString(), "Marić");

    WithPicker([](TGetEmployeeForm& form) {
        SearchIn(form, "Šar");
        form.OKButton->click();
    });
    host::TEmployeeDesc employee;
    ASSERT_TRUE(service->GetEmployee(employee));
    EXPECT_EQ(employee.FirstName, "Žana");
}

OVINTRA_INSTANTIATE_ENGINES(PickerTest);

}  // namespace
