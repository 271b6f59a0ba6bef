// The general error display: failures inside guarded handlers are shown and
// never reach Qt; action lists run their handlers inside the guard.

#include "host/ErrorDisplay.h"
#include "host/Hooks.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/TActionList.h"
#include "platform/db/DatabaseError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include <stdexcept>

using namespace ovintra::host;

namespace {

// Checks that an exception thrown in a handler ends as an error box and does not travel on into
// Qt. The fixture's hook stands in for the box, requires each request to be an error and keeps its
// text in errors. RunGuarded is tried directly, then through GuardedConnect on signals, and last
// through TActionList, whose actions have a handler to run and an update that enables or disables
// them.
class GuardTest : public ::testing::Test {
protected:
    QStringList errors;
    TScopedHook<TMessageBoxHook> hook{SetMessageBoxHook, [this](const TMessageBoxRequest& r) {
                                          EXPECT_EQ(r.type, TMsgDlgType::Error);
                                          errors << r.text;
                                          return TModalResult::OK;
                                      }};
};

TEST_F(GuardTest, EveryKindOfFailureIsShownWithItsMessage) {
    struct Case {
        std::function<void()> fail;
        QString shown;
    };
    // A thrown value that is no exception, such as 42, and an exception with an empty message both
    // show the general text, so the user does not get an empty box.
    const Case cases[] = {
        {[] { throw std::runtime_error("Neuspeh čitanja"); }, "Neuspeh čitanja"},
        {[] { throw ovintra::db::ValidationError("Polje 'Ime' je obavezno."); }, "Polje 'Ime' je obavezno."},
        {[] { throw ovintra::db::DatabaseError("Veza je prekinuta", 2006, true); }, "Veza je prekinuta"},
        {[] { throw 42; }, HostText(CMN_UNKNOWN_ERR)},
        {[] { throw std::runtime_error(""); }, HostText(CMN_UNKNOWN_ERR)},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_FALSE(RunGuarded(c.fail));
        EXPECT_EQ(errors, QStringList{c.shown});
    }
    errors.clear();
    // True means the handler finished; false, as in the cases above, means a failure was shown.
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GuardTest, AFailingSlotIsShownAndTheSignalReturns) {
    QPushButton button;
    int after = 0;
    GuardedConnect(&button, &QPushButton::clicked, &button, [] { throw std::runtime_error("klik"); });
    // Connected second, and Qt calls slots in the order of connection, so it runs only if the
    // first slot's exception was stopped.
    QObject::connect(&button, &QPushButton::clicked, [&] { ++after; });
    EXPECT_NO_THROW(button.click());
    EXPECT_EQ(errors, QStringList{"klik"});
    EXPECT_EQ(after, 1) << "the other slots of the signal still run";
}

TEST_F(GuardTest, SlotArgumentsAndMemberSlotsPassThrough) {
    QSpinBox spin;
    spin.setRange(0, 10);
    int seen = -1;
    GuardedConnect(&spin, &QSpinBox::valueChanged, &spin, [&](int v) {
        seen = v;
        // seen is set before the throw, so the test can show both that 7 arrived and that the
        // failure was displayed.
        if (v == 7) throw std::runtime_error("sedam");
    });
    QPushButton target;
    target.setCheckable(true);
    // toggle takes no argument while the signal carries an int, so the guard has to drop what the
    // slot does not accept, as Qt does.
    GuardedConnect(&spin, &QSpinBox::valueChanged, &target, &QPushButton::toggle);
    spin.setValue(3);
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(target.isChecked());
    spin.setValue(7);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(errors, QStringList{"sedam"});
}

TEST(GuardNoHookTest, AFailingErrorBoxIsSwallowed) {
    // Here the box itself fails while showing the first error. RunGuarded still has to return
    // false and not throw.
    TScopedHook<TMessageBoxHook> hook(SetMessageBoxHook,
                                      [](const TMessageBoxRequest&) -> TModalResult { throw std::bad_alloc(); });
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("x"); }));
}

TEST_F(GuardTest, ActionsRunGuardedAndOnlyWhenEnabled) {
    TActionList list;
    int runs = 0;
    bool allowed = false;
    QAction* save = list.AddAction(
        "CustomApply", "Primeni",
        [&] {
            ++runs;
            throw ovintra::db::ValidationError("odbijeno");
        },
        [&] { list.Find("CustomApply")->setEnabled(allowed); });
    EXPECT_EQ(list.Find("CustomApply"), save);
    EXPECT_EQ(list.Find("Other"), nullptr);

    // The update sets the action from allowed, which is false, so Execute returns false and the
    // handler is not run.
    EXPECT_FALSE(list.Execute(save));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(runs, 0);

    allowed = true;
    list.UpdateActions();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_NO_THROW(save->trigger());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(errors, QStringList{"odbijeno"});
    // trigger() comes from Qt and is guarded, but Execute passes the exception on. The handler
    // runs a second time and no second box appears.
    EXPECT_THROW(list.Execute(save), ovintra::db::ValidationError) << "Execute lets its caller see the failure";
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(GuardTest, TheUpdateTimerRefreshesActionsAndAFailingUpdateIsShownOnce) {
    TActionList list;
    list.SetUpdateInterval(5);
    bool allowed = false;
    int failures = 0;
    QAction* ok = list.AddAction("CustomOK", "U redu", {}, [&] { list.Find("CustomOK")->setEnabled(allowed); });
    list.AddAction("Broken", "x", {}, [&] {
        ++failures;
        throw std::runtime_error("update");
    });
    allowed = true;
    // Disabled by hand, so that it can become enabled again only through its update, called by the
    // timer.
    ok->setEnabled(false);
    auto spin = [](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            // The sleep lets the timer fall due, and processEvents then delivers it.
            QThread::msleep(6);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    spin(20);
    EXPECT_TRUE(ok->isEnabled());
    spin(10);
    // After thirty rounds the broken update has run once: a failing update is not called again, or
    // its box would return at each tick.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(errors, QStringList{"update"});

    // The action is deleted behind the list's back. The list has to forget it, since its update
    // looks it up by name and uses the result on the spot.
    delete ok;
    EXPECT_EQ(list.Actions().size(), 1);
    list.UpdateActions();
}

}  // namespace
