// TSpinEdit keeps its value inside its range whichever way the value arrives.
#include "platform/widgets/TSpinEdit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using ovintra::widgets::TSpinEdit;

namespace {

// Shows a spin edit limited to 1..100 beside a plain line edit in a real, active window. The
// typing test puts text in with TypeIntoSpin, reads the value, then calls LeaveSpin to move the
// focus to the line edit and reads it again.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        spin = new TSpinEdit(&window);
        spin->setObjectName("SCMEMSIZESE");
        spin->SetMinValue(1);
        spin->SetMaxValue(100);
        spin->SetValue(1);
        other = new QLineEdit(&window);
        layout->addWidget(spin);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Focus changes take effect only in an active window. A failure here is fatal, so the test
        // body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TypeIntoSpin(const QString& text) {
        spin->setFocus();
        QCoreApplication::processEvents();
        // Selecting everything and pressing Backspace empties the editor first, so the "" case
        // tests an emptied field.
        spin->findChild<QLineEdit*>()->selectAll();
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, text);
    }

    void LeaveSpin() {
        other->setFocus();
        QCoreApplication::processEvents();
    }

    QString Shown() const { return spin->findChild<QLineEdit*>()->text(); }

    // Parent of both widgets, which its destructor deletes; the raw pointers need no delete.
    QWidget window;
    TSpinEdit* spin = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(SpinEditTest, ValueSetFromOutsideShowsNearestBound) {
    const struct {
        int set;
        int expected;
    } cases[] = {{0, 1}, {-40, 1}, {1, 1}, {50, 50}, {100, 100}, {500, 100}};
    for (const auto& c : cases) {
        spin->SetValue(c.set);
        EXPECT_EQ(spin->Value(), c.expected) << "set " << c.set;
        EXPECT_EQ(Shown(), QString::number(c.expected)) << "set " << c.set;
    }
}

TEST_F(SpinEditTest, TypedTextIsBroughtIntoRangeWhenLeft) {
    const struct {
        const char* typed;
        int expected;
    } cases[] = {
        {"42", 42}, {"100", 100}, {"500", 100}, {"99999999999", 100}, {"0", 1}, {"-7", 1}, {"abc", 1}, {"12.5", 1},
        {"1e3", 1}, {"", 1},      {"7x", 1},
    };
    for (const auto& c : cases) {
        // 30 is the expected result of no case, so typing that had no effect cannot pass.
        spin->SetValue(30);
        // "99999999999" does not fit a 32-bit int and must still give 100; "12.5" is no whole
        // number and must give 1, not 12.
        TypeIntoSpin(QString::fromLatin1(c.typed));
        // Read before leaving, as a dialog's OK handler may do.
        EXPECT_EQ(spin->Value(), c.expected) << "typed '" << c.typed << "' before leaving";
        LeaveSpin();
        EXPECT_EQ(spin->Value(), c.expected) << "typed '" << c.typed << "'";
        EXPECT_EQ(spin->value(), c.expected) << "typed '" << c.typed << "'";
        EXPECT_EQ(Shown(), QString::number(c.expected)) << "typed '" << c.typed << "'";
    }
}

TEST_F(SpinEditTest, NarrowedRangeClampsHeldValue) {
    spin->SetMaxValue(1024);
    spin->SetMinValue(0);
    spin->SetValue(2000);
    EXPECT_EQ(spin->Value(), 1024);
    // Lowering the maximum alone must pull the held 1024 down to 10, with no further SetValue.
    spin->SetMaxValue(10);
    EXPECT_EQ(spin->Value(), 10);
    EXPECT_EQ(Shown(), "10");
}

}  // namespace
