/*
 * Sets up the surroundings a detail form expects, then opens, drives and disposes of such forms.
 * The fixture's own data module and console are put into the globals that the form's code uses,
 * and lookup rows are stored in the database. A test loads or appends an employee, shows the form
 * on that row and types into its widgets. Teardown removes the form first, then the globals, then
 * the data module, so that nothing outlives what it points to.
 */
#include "DetailFormFixture.h"

#include "hresources/module/HResourcesRegistration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace ovintra::hresources::hrtest {

void DetailFormTest::SetUp() {
    DataModuleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // In place of the one the module made when it was loaded.
    FreeHResourcesDM();
    // The global merely borrows the module that dm owns, so it has to be cleared before dm is
    // released.
    HResourcesDM = dm.get();

    console = host::MakeIntf<TStandinConsole>();
    console->Security = host::MakeIntf<TStandinSecurity>(&Conn());
    console->Security->Users.insert(7, {7, "marko", "Marko", "Marković"});
    console->Security->Users.insert(8, {8, "jelena", "Jelena", "Jovanović"});
    GlobalConsole = console;

    Conn().ExecSQL(
        "INSERT INTO workingstate (workingstateid, code, description) VALUES (1, 'RA', 'Radi'), "
        "(2, 'BO', 'Bolovanje'), (3, 'OT', 'Otkaz')");
    // Keys in another order than the names, so a list sorted by name would show.
    Conn().ExecSQL("INSERT INTO employeetransportzone (name, price) VALUES ('Zona C', 30)");
    // The key is read straight after its own insert, because the next insert on this connection
    // replaces it.
    zoneC = static_cast<int>(Conn().GetLastInsertID());
    Conn().ExecSQL("INSERT INTO employeetransportzone (name, price) VALUES ('Zona A', 10)");
    zoneA = static_cast<int>(Conn().GetLastInsertID());
    Conn().ExecSQL("INSERT INTO employeetransportzone (name, price) VALUES ('Zona B', 20)");
    zoneB = static_cast<int>(Conn().GetLastInsertID());
}

void DetailFormTest::TearDown() {
    if (form) {
        // Whatever the test left pending goes without a question.
        if (dm && dm->EmployeeZQ->Active()) dm->EmployeeZQ->Cancel();
        delete form.data();
    }
    // Deletions still queued by closed forms are carried out while the console and data module
    // exist.
    ProcessDeletes();
    GlobalConsole.reset();
    console.reset();
    HResourcesDM = nullptr;
    dm.reset();
    DataModuleFixture::TearDown();
}

void DetailFormTest::OpenEmployee(int id) {
    db::TZQuery& employees = *dm->EmployeeZQ;
    employees.Close();
    employees.SetSQL(
        "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
        "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid WHERE e.employeeid = " +
        QString::number(id));
    employees.Open();
    employees.First();
}

// The key -1 is meant to match no employee, so the query opens with the usual columns and no rows,
// and the appended row stands alone.
void DetailFormTest::AppendEmployee() {
    OpenEmployee(-1);
    dm->EmployeeZQ->Append();
}

THResourcesDetailForm& DetailFormTest::ShowForm() {
    form = new THResourcesDetailForm();
    form->show();
    // Events raised by showing the form are handled first, and the actions are then updated
    // explicitly, so a test sees their settled state.
    QApplication::processEvents();
    form->ActionList->UpdateActions();
    return *form;
}

void DetailFormTest::CloseForm() {
    if (form) form->close();
    ProcessDeletes();
}

void DetailFormTest::ProcessDeletes() {
    QApplication::processEvents();
    // Processing events does not by itself carry out deferred deletions outside a running event
    // loop, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Type(QWidget* widget, const QString& text) {
    widget->setFocus();
    for (const QChar ch : text) {
        // An ASCII letter gets the key code of its capital, so 'a' (0x61) is sent as 0x41, which
        // is Qt::Key_A. A letter such as 'ć' (0x107) has no code here and reaches the widget
        // through the event's text alone.
        const int key = ch.unicode() < 0x80 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Gives the first column of the first row. A missing row and a NULL both come back as a null
// string, so a test cannot tell them apart by this result.
QString DetailFormTest::Text(const QString& sql) {
    auto cursor = Conn().OpenCursor(sql);
    if (!cursor->Next() || cursor->IsNull(0)) return {};
    const auto text = cursor->Text(0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString DetailFormTest::BoxTexts() const {
    QStringList texts;
    for (const auto& box : Boxes) texts << box.text;
    return texts.join('\n');
}

}  // namespace ovintra::hresources::hrtest
