#pragma once

// A detail form on a fresh host database: the data module as the module's one
// HResourcesDM, a console whose security module knows two users (the current
// one is 7), working states and transport zones, the clock at kToday and every
// message box recorded.

#include "DataModuleFixture.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"

#include <QPointer>

#include <memory>

namespace ovintra::hresources::hrtest {

// Types the text into the widget key by key, letters outside ASCII too.
void Type(QWidget* widget, const QString& text);

class DetailFormTest : public DataModuleFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // EmployeeZQ on the one employee, as the snap-in's OpenEmployee loads it.
    void OpenEmployee(int id);
    // EmployeeZQ with a new row appended, as the list's "Dodaj" does.
    void AppendEmployee();
    // A new form on the current row, shown (not modal).
    THResourcesDetailForm& ShowForm();
    // Closes the shown form as the close box does and lets it go.
    void CloseForm();
    // Releases what closed forms left for deletion.
    static void ProcessDeletes();

    QString Text(const QString& sql);
    // The texts of the recorded boxes, one per line.
    QString BoxTexts() const;

    host::TIntfPtr<TStandinConsole> console;
    QPointer<THResourcesDetailForm> form;
    // Zone keys, in the order of their names "Zona A", "Zona B", "Zona C".
    int zoneA = 0, zoneB = 0, zoneC = 0;
};

}  // namespace ovintra::hresources::hrtest
