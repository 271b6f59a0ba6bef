/*
 * Connects the global data module and console to the database of the running test, and undoes that
 * afterwards. The data module outlives a single test, so whatever a test leaves in it (open
 * queries, options, access) would reach the next one unless TearDown resets it. It must already
 * exist when SetUp runs. TModalCloser works beside the fixture, polling for modal windows so that
 * a blocking dialog cannot hang a test.
 */
#include "ViewsFixture.h"

#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesRegistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace ovintra::hresources::viewtest {

void ViewsTest::SetUp() {
    ModuleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    console = host::MakeIntf<hrtest::TStandinConsole>();
    console->Security = host::MakeIntf<hrtest::TStandinSecurity>(&Conn());
    console->Security->Users[7] = host::TUserDesc{7, "ana", "Ana", "Anić"};
    GlobalConsole = console;
    HResourcesDM->SetZConnection(&Conn());
    HResourcesDM->LoadOptions();
}

void ViewsTest::TearDown() {
    if (HResourcesDM) {
        for (db::TZQuery* query : HResourcesDM->DataSets()) {
            // A closed query is not in dsBrowse either, hence the check on Active. Unsaved edits
            // are dropped before closing.
            if (query->State() != db::TDataSetState::dsBrowse && query->Active()) query->Cancel();
            query->Close();
        }
        HResourcesDM->SetZConnection(nullptr);
        // Loaded again with no connection, so that options read from this test's database do not
        // stay behind.
        HResourcesDM->LoadOptions();
        HResourcesDM->SetAccess(TEmployeeAccess::Everything());
    }
    GlobalConsole.reset();
    ModuleTest::TearDown();
}

int ViewsTest::Employee(const QString& lastname, const QString& firstname, const QString& code,
                        const QVariantMap& columns) {
    QVariantMap values{{"lastname", lastname},
                       {"firstname", firstname},
                       {"code", code},
                       {"personalidentificator", "P" + code},
                       {"communitycode", "101"},
                       {"contracttype", "Neodređeno"},
                       {"workingfromdate", QDate(2020, 1, 1)},
                       {"workingtodate", QDate(2020, 1, 1)},
                       {"startworkingdate", QDate(2020, 1, 1)}};
    // Applied last, so columns wins over the defaults. Passing a different code there does not
    // change the identity number, which was already built from the code argument.
    for (auto it = columns.begin(); it != columns.end(); ++it) values[it.key()] = it.value();
    QStringList names, placeholders;
    db::Params params;
    // Names, placeholders and parameters are built in one pass over the same map, so they stay
    // matched; each key serves as both column name and parameter name.
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        placeholders << ":" + it.key();
        params.emplace_back(it.key(), it.value());
    }
    Conn().ExecSQL("INSERT INTO employee (" + names.join(", ") + ") VALUES (" + placeholders.join(", ") + ")", params);
    return static_cast<int>(Conn().GetLastInsertID());
}

void ViewsTest::SetCalculateWorkingYears(bool on, bool withPrevious) {
    host::TDBIniFile ini(&Conn());
    ini.WriteBool("HResources", "CalculateWorkingYears", on);
    ini.WriteBool("Salary", "ForceCalculationWithPreviousWork", withPrevious);
    // The data module took its options in SetUp and has to read them again to see the new values.
    HResourcesDM->LoadOptions();
}

struct TModalCloser::Impl {
    QTimer timer;
};

TModalCloser::TModalCloser() : d(new Impl) {
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        // One window per tick: with nested dialogs the active one goes first and the one beneath
        // it on a later tick. A window that refuses to close is recorded again at the next tick.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Closed << modal->metaObject()->className();
            modal->close();
        }
    });
    d->timer.start(10);
}

TModalCloser::~TModalCloser() { delete d; }

}  // namespace ovintra::hresources::viewtest
