// The transport-zone window on a real database.

#include "HistoryFixture.h"

#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/TransportZoneUnit.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>

#include <functional>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;
using widgets::TNavigateBtn;

namespace {

// Adds zones by direct SQL, opens the transport-zone window and checks its grid, navigator and
// closing against the table. Building the window is what opens the zone query, so zones have to be
// inserted before the window that should show them. Tests type through the data module's fields
// and act through the window, both on the same current row. Message boxes are recorded in Boxes
// and answered with Answer, so a test sets the answer before the click that asks.
class TransportZoneTest : public HistoryTest {
protected:
    void AddZone(const QString& name, double price) {
        // Values are bound, not pasted into the text, so names with any letters and fractional
        // prices pass unchanged. The number of the zone is left to the database.
        Conn().ExecSQL(QStringLiteral("INSERT INTO employeetransportzone (name, price) VALUES (:n, :p)"),
                       {{"n", name}, {"p", price}});
    }
    db::TZQuery& Zones() { return *HResourcesDM->EmployeeTransportZoneZQ; }
};

// The window is built the same on every engine.
class TransportZoneLayout : public TransportZoneTest {};

TEST_P(TransportZoneLayout, WindowIsBuiltAsDesigned) {
    // The window is neither shown nor given data: its layout must be complete after construction.
    TTransportZoneForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zone prevoza"));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.DBN()->objectName(), QStringLiteral("DBN"));
    EXPECT_TRUE(form.DBN()->Flat());
    EXPECT_FALSE(form.DBN()->ConfirmDelete());  // the data module asks
    EXPECT_EQ(form.DBGrid()->objectName(), QStringLiteral("DBGrid"));
    EXPECT_EQ(form.DBGrid()->Options(), ListEditorGridOptions());
    ASSERT_EQ(form.DBGrid()->ColumnCount(), 2);
    EXPECT_EQ(form.DBGrid()->Columns()[0].FieldName, QStringLiteral("name"));
    EXPECT_EQ(form.DBGrid()->Columns()[0].Width, 200);
    QHeaderView& titles = *form.DBGrid()->horizontalHeader();
    EXPECT_EQ(form.DBGrid()->model()->headerData(titles.logicalIndex(0), Qt::Horizontal).toString(),
              QStringLiteral("Ime"));
    EXPECT_EQ(form.DBGrid()->model()->headerData(titles.logicalIndex(1), Qt::Horizontal).toString(),
              QStringLiteral("Cena"));
    EXPECT_EQ(form.CancelButton()->objectName(), QStringLiteral("CancelButton"));
    EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("&Zatvori"));
    EXPECT_TRUE(form.CancelButton()->isDefault());
    // Unlike the other list windows tested here, this one offers no printing: there is neither an
    // action nor a button for it.
    EXPECT_EQ(form.PrintActn(), nullptr);
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("PrintButton")), nullptr);
    // Asks which child would receive the focus, which works for a window that was never shown.
    EXPECT_EQ(form.focusWidget(), form.DBGrid());
}

TEST_P(TransportZoneTest, EveryWindowReadsTheZonesAfresh) {
    AddZone(QStringLiteral("Zona 1"), 50);
    // The query is opened by the constructor, so the count is right without a show.
    auto* first = new TTransportZoneForm();
    EXPECT_EQ(Zones().RecordCount(), 1);
    first->close();
    // The insert goes past the query, which still holds one row. The second window sees two
    // because it reads the table again.
    AddZone(QStringLiteral("Zona 2"), 80);  // another user's zone
    TTransportZoneForm second;
    EXPECT_EQ(Zones().RecordCount(), 2);
    EXPECT_EQ(second.DBGrid()->model()->rowCount(), 2);
}

TEST_P(TransportZoneTest, SortsByTitleAndDeletesAfterAsking) {
    // The zones are added out of alphabetical order, so a grid left unsorted fails the checks
    // below. Centar comes first and so gets number 1.
    AddZone(QStringLiteral("Centar"), 50);
    AddZone(QStringLiteral("Anđelija"), 80);
    AddZone(QStringLiteral("Banja"), 60);
    const int employee = AddEmployee("Ana", "Jović", QDate(2020, 1, 1), QDate(2020, 1, 1));
    // The employee points at Centar, the zone that will be deleted, to show what the delete does
    // to that reference.
    Conn().ExecSQL(
        QStringLiteral("UPDATE employee SET employeetransportzoneid = 1 WHERE employeeid = %1").arg(employee));

    TTransportZoneForm form;
    form.show();
    const int name = form.DBGrid()->horizontalHeader()->logicalIndex(0);
    // Sends the signal of a title click. The header works with model sections, hence the logical
    // index of the first visible column.
    emit form.DBGrid()->horizontalHeader()->sectionClicked(name);
    EXPECT_EQ(form.DBGrid()->model()->index(0, name).data().toString(), QStringLiteral("Anđelija"));
    EXPECT_EQ(form.DBGrid()->model()->index(2, name).data().toString(), QStringLiteral("Centar"));

    // After sorting Centar is in the last row, index 2. Making it current also moves the dataset
    // there, and the navigator deletes the dataset's current record.
    form.DBGrid()->setCurrentIndex(form.DBGrid()->model()->index(2, name));
    Answer = host::TModalResult::No;
    form.DBN()->BtnClick(TNavigateBtn::nbDelete);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Confirmation);
    // Answering no leaves the row both in the dataset and in the table.
    EXPECT_EQ(Zones().RecordCount(), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeetransportzone WHERE name = 'Centar'")), 1);
    Answer = host::TModalResult::Yes;
    form.DBN()->BtnClick(TNavigateBtn::nbDelete);
    // The boxes add up over the test: one for the refused delete and one for the accepted.
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeetransportzone WHERE name = 'Centar'")), 0);
    // Centar was the first zone.
    EXPECT_EQ(Count(QStringLiteral("SELECT employeetransportzoneid FROM employee WHERE employeeid = %1").arg(employee)),
              1);
}

TEST_P(TransportZoneTest, ClosingStoresTypedRowsAndARefusedOneKeepsTheWindowOpen) {
    // Zatvori, Esc and the close box all end in done().
    const std::pair<const char*, std::function<void(TTransportZoneForm&)>> ways[] = {
        {"Zatvori", [](TTransportZoneForm& form) { form.CancelButton()->click(); }},
        {"Esc", [](TTransportZoneForm& form) { form.reject(); }},
        {"close box", [](TTransportZoneForm& form) { form.close(); }},
    };
    AddZone(QStringLiteral("Centar"), 50);
    for (const auto& [way, closeWindow] : ways) {
        SCOPED_TRACE(way);
        auto* form = new TTransportZoneForm();
        const QPointer<TTransportZoneForm> alive(form);
        form->show();
        Zones().First();
        Zones().Edit();
        HResourcesDM->EmployeeTransportZoneZQprice->SetAsFloat(55);
        // Moving to a new row posts the edited price, so 55 is stored before the refused close and
        // does not depend on it.
        form->DBN()->BtnClick(TNavigateBtn::nbInsert);
        // A price without a name makes the row modified but not storable, so the close tries to
        // post it and is refused.
        HResourcesDM->EmployeeTransportZoneZQprice->SetAsFloat(70);
        closeWindow(*form);
        ASSERT_EQ(Boxes.size(), 1u) << "the name is required";
        EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Zones().State(), db::TDataSetState::dsInsert);
        EXPECT_EQ(HResourcesDM->EmployeeTransportZoneZQprice->AsFloat(), 70);

        // The name was all that was lacking; the same way of closing now posts the row and lets
        // the window go.
        HResourcesDM->EmployeeTransportZoneZQname->SetAsString(QStringLiteral("Novi"));
        closeWindow(*form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(
            Count(QStringLiteral("SELECT COUNT(*) FROM employeetransportzone WHERE name = 'Novi' AND price = 70")), 1);
        EXPECT_EQ(
            Count(QStringLiteral("SELECT COUNT(*) FROM employeetransportzone WHERE name = 'Centar' AND price = 55")),
            1);
        // Back to one zone at 50, so the next way of closing makes a real change to 55 and can
        // insert its own row. The next window reads the restored state when it is built.
        Conn().ExecSQL(QStringLiteral("DELETE FROM employeetransportzone WHERE name = 'Novi'"));
        Conn().ExecSQL(QStringLiteral("UPDATE employeetransportzone SET price = 50"));
        Boxes.clear();
    }
}

TEST_P(TransportZoneTest, ARefusedPostShowsTheErrorAndKeepsTheRow) {
    TTransportZoneForm form;
    // The table is empty here, so the insert also shows that a new row can be started without an
    // existing one.
    form.DBN()->BtnClick(TNavigateBtn::nbInsert);
    HResourcesDM->EmployeeTransportZoneZQprice->SetAsFloat(12.5);
    form.DBN()->BtnClick(TNavigateBtn::nbPost);  // the name is NOT NULL
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    // The dataset remains in insert state with the typed price, and the user can add the name and
    // post again.
    EXPECT_EQ(Zones().State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(HResourcesDM->EmployeeTransportZoneZQprice->AsFloat(), 12.5);
}

// Suites are instantiated by name, so the layout suite derived from this one gets its own line and
// runs on SQLite alone.
OVINTRA_INSTANTIATE_ENGINES(TransportZoneTest);
OVINTRA_INSTANTIATE_SQLITE(TransportZoneLayout);

}  // namespace
