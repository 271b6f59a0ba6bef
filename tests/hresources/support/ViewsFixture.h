#pragma once

// The views' tests: the module's data module on this test's database, demo-free
// employees of the test's own, and a stand-in console as GlobalConsole.

#include "ModalAnswer.h"
#include "ModuleTestSupport.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace ovintra::hresources::viewtest {

class ViewsTest : public hrtest::ModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Inserts an employee with every value the checks require (personal identity
    // number "P" + code); `columns` overrides or adds to them.
    int Employee(const QString& lastname, const QString& firstname, const QString& code,
                 const QVariantMap& columns = {});
    // Stores the setting and reloads the data module's options.
    void SetCalculateWorkingYears(bool on, bool withPrevious = false);

    host::TIntfPtr<hrtest::TStandinConsole> console;
};

using test::WhenModal;
// Closes every modal window that shows while the returned object lives, and
// counts them by class name.
class TModalCloser {
public:
    TModalCloser();
    ~TModalCloser();
    QStringList Closed;

private:
    struct Impl;
    Impl* d;
};

}  // namespace ovintra::hresources::viewtest
