// The base forms, the value list editor and the grid sorter, driven through
// their widgets by object name.

#include "TestDatabase.h"
#include "host/Hooks.h"
#include "host/MessageBoxes.h"
#include "host/TCustomDetailForm.h"
#include "host/TCustomNavigatorForm.h"
#include "host/TCustomViewerForm.h"
#include "host/TGridSorter.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TZQuery.h"
#include "platform/widgets/TDBGrid.h"

#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

using namespace ovintra;
using namespace ovintra::host;

namespace {

using ovintra::test::WhenModal;

// Drives the viewer, navigator and detail forms, the value list editor and the grid sorter through
// their widgets. The fixture builds the schema in an SQLite database, inserts three rows and opens
// one query and data source on them, which the grid and viewer tests share. Its message box hook
// collects every text in errors, so a test can tell a shown failure from a quiet run. Small
// subclasses of the forms count the calls to their overridden handlers or make them fail on
// request. The value list editor tests stand outside the fixture and need no database.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = db::TZConnection::FromUrl(test::NewDatabaseUrl(db::Engine::SQLite));
        conn->Connect();
        hostdb::CreateSchema(*conn);
        // Inserted as b, c, a, which is neither ascending nor descending, so a sort that does
        // nothing cannot pass for either.
        for (const char* v : {"b", "c", "a"})
            conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('S', :v, :v)", {{"v", QString(v)}});
        query = std::make_unique<db::TZQuery>(conn.get());
        query->SetSQL("SELECT hostsettingsid, section, ident, value FROM hostsettings ORDER BY hostsettingsid");
        query->Open();
        source = std::make_unique<db::TDataSource>(query.get());
    }
    // Walks the query itself, so it reads the rows in the sorted order the grid shows, and it
    // leaves the cursor at the end.
    QStringList ValuesInOrder() {
        QStringList values;
        for (query->First(); !query->Eof(); query->Next()) values << query->FieldByName("value").AsString();
        return values;
    }
    // Declared before the hook that writes to it: members are destroyed in reverse order, so the
    // hook is removed while the list still exists.
    QStringList errors;
    TScopedHook<TMessageBoxHook> boxes{SetMessageBoxHook, [this](const TMessageBoxRequest& r) {
                                           errors << r.text;
                                           return TModalResult::OK;
                                       }};
    // The order matters: reverse destruction frees the source, then the query, then the
    // connection, each before the object it was built on.
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<db::TZQuery> query;
    std::unique_ptr<db::TDataSource> source;
};

TEST_F(FormsTest, ClickingAColumnTitleSortsAndClickingAgainReverses) {
    widgets::TDBGrid grid;
    grid.SetDataSource(source.get());
    grid.resize(600, 300);
    grid.show();
    GridSorter().AddGrid(&grid);
    GridSorter().AddGrid(&grid);  // twice is once
    // The column is found by comparing field addresses, not by a fixed position. It stays -1 if no
    // column shows the field, and the assertion below then stops the test.
    int column = -1;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (TGridSorter::FieldOfColumn(&grid, c) == &query->FieldByName("value")) column = c;
    ASSERT_GE(column, 0);

    QHeaderView* header = grid.horizontalHeader();
    auto clickTitle = [&] {
        // The middle of the section is used because a press near its edge would start a column
        // resize. sectionViewportPosition takes scrolling into account, and the click goes to the
        // viewport, where the header receives its mouse events.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickTitle();
    // If the second AddGrid had connected the title again, one click could sort twice and already
    // give c, b, a here.
    EXPECT_EQ(ValuesInOrder(), (QStringList{"a", "b", "c"}));
    clickTitle();
    EXPECT_EQ(ValuesInOrder(), (QStringList{"c", "b", "a"}));
    clickTitle();
    EXPECT_EQ(ValuesInOrder(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), column);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // Sorted by its own code, as a search sorts, the arrow moves to the column that applies.
    int identColumn = -1;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (TGridSorter::FieldOfColumn(&grid, c) == &query->FieldByName("ident")) identColumn = c;
    // With two sort fields the arrow belongs to the first: "ident DESC, value" puts it on ident,
    // pointing down.
    query->SetSortedFields("ident DESC, value");
    EXPECT_EQ(header->sortIndicatorSection(), identColumn);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Without a sort: no arrow.
    query->SetSortedFields("");
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_TRUE(errors.isEmpty());
}

// Counts how often a row is opened, whether by mouse or by key.
class TTestViewerForm : public TCustomViewerForm {
public:
    int opened = 0;

protected:
    void DBGDblClick() override { ++opened; }
};

TEST_F(FormsTest, TheViewerFormOffersItsPartsAndLetsTheUserHideColumns) {
    TTestViewerForm form;
    form.DBG->SetDataSource(source.get());
    for (const char* name : {"ActionTB", "CenterPanel", "DBG", "ActionList", "PopupMenu"})
        EXPECT_NE(form.findChild<QObject*>(name), nullptr) << name;
    EXPECT_EQ(form.ActionList->Find("ColumnsVisibility"), form.ColumnsVisibility);
    EXPECT_EQ(form.DBG->RowHeight(), TCustomViewerForm::GridRowHeight);

    // Added after the form was built, so EnableCommands has to work from the list's current
    // actions. ColumnsVisibility is the exception that stays enabled.
    QAction* add = form.ActionList->AddAction("EmployeeAdd", "Dodaj");
    form.EnableCommands(false);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(form.ColumnsVisibility->isEnabled());
    form.EnableCommands();
    EXPECT_TRUE(add->isEnabled());

    // Cancel changes nothing; OK hides the unchecked column.
    WhenModal([](QWidget* modal) {
        // Each check box is named after its field with CB added, so ident gives identCB.
        modal->findChild<QCheckBox*>("identCB")->setChecked(false);
        modal->findChild<QPushButton*>("CancelButton")->click();
    });
    form.ColumnsVisibility->trigger();
    // The index is passed to Column on the next line, so a missing column has to end the test
    // here.
    ASSERT_GE(form.DBG->ColumnIndexOf("ident"), 0);
    EXPECT_TRUE(form.DBG->Column(form.DBG->ColumnIndexOf("ident")).Visible);
    WhenModal([](QWidget* modal) {
        auto* box = modal->findChild<QCheckBox*>("identCB");
        ASSERT_NE(box, nullptr);
        box->setChecked(false);
        modal->findChild<QPushButton*>("OKButton")->click();
    });
    form.ColumnsVisibility->trigger();
    EXPECT_FALSE(form.DBG->Column(form.DBG->ColumnIndexOf("ident")).Visible);
    EXPECT_TRUE(form.DBG->Column(form.DBG->ColumnIndexOf("value")).Visible);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(FormsTest, EnterOnAListRowOpensItAsADoubleClickDoes) {
    TTestViewerForm form;
    form.DBG->SetDataSource(source.get());
    form.show();
    form.DBG->setFocus();
    form.DBG->setCurrentIndex(form.DBG->model()->index(1, 0));
    QTest::keyClick(form.DBG, Qt::Key_Return);
    EXPECT_EQ(form.opened, 1);
    // Key_Enter is the key on the numeric keypad and has its own code apart from Key_Return, so
    // both are tried.
    QTest::keyClick(form.DBG, Qt::Key_Enter);
    EXPECT_EQ(form.opened, 2);
    // With a modifier it is somebody else's shortcut (Ctrl+Enter edits through the action list).
    QTest::keyClick(form.DBG, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.opened, 2);
}

TEST(ValueListEditorTest, KeysCaptionsValuesAndPickLists) {
    TValueListEditor vle;
    vle.InsertRow("lastname");
    vle.InsertRow("active");
    // Keys are unique. A refused duplicate adds no row: Keys still gives the two names below.
    EXPECT_THROW(vle.InsertRow("active"), std::invalid_argument);
    vle.SetKeyCaption("active", "Aktivan");
    // Appending through ItemProps has to reach the stored entry, because the combo box opened
    // later is expected to hold all thirty texts, v0 to v29.
    for (int i = 0; i < 30; ++i) vle.ItemProps("active").PickList << QString("v%1").arg(i);
    EXPECT_EQ(vle.Keys(), (QStringList{"lastname", "active"}));
    EXPECT_EQ(vle.KeyCaption("active"), "Aktivan");
    EXPECT_FALSE(vle.item(1, 0)->flags() & Qt::ItemIsEditable) << "the key column is read-only";

    vle.resize(400, 200);
    vle.show();
    vle.setCurrentCell(1, 1);
    // The pick list's combo box belongs to the cell's editor, so the cell has to be in edit mode
    // before it can be looked up.
    vle.editItem(vle.item(1, 1));
    auto* combo = vle.findChild<QComboBox*>("PickList");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->maxVisibleItems(), TValueListEditor::DropDownRows);
    EXPECT_EQ(combo->count(), 30);
    combo->setCurrentText("v7");
    combo->setFocus();
    // Moves the text of the open editor into the value, so Values can be read without leaving the
    // cell first.
    vle.CommitEdit();
    EXPECT_EQ(vle.Values("active"), "v7");

    vle.setCurrentCell(0, 1);
    vle.editItem(vle.item(0, 1));
    // Qt deletes a closed editor later, from the event loop, so the earlier combo box may still be
    // a child. The check is therefore on visibility and not on absence.
    for (auto* open : vle.findChildren<QComboBox*>("PickList"))
        EXPECT_FALSE(open->isVisible()) << "a key without a pick list edits as text";
    vle.SetValues("lastname", "Petr");
    EXPECT_EQ(vle.Values("lastname"), "Petr");
    // An unknown key reads as an empty text and does not throw.
    EXPECT_EQ(vle.Values("none"), "");
}

TEST(ValueListEditorTest, HeadersNameTheColumnsCaptionsFitAndFocusLandsOnAValue) {
    TValueListEditor vle;
    vle.InsertRow("lastname");
    vle.InsertRow("organizationunit");
    vle.SetKeyCaption("lastname", "Prezime");
    vle.SetKeyCaption("organizationunit", "Organizaciona jedinica zaposlenog");
    EXPECT_EQ(vle.horizontalHeaderItem(0)->text(), "Polje");
    EXPECT_EQ(vle.horizontalHeaderItem(1)->text(), "Vrednost");
    // Measured in the editor's own font, so the check holds whatever font the test machine uses.
    const int captionWidth = vle.fontMetrics().horizontalAdvance("Organizaciona jedinica zaposlenog");
    EXPECT_GE(vle.columnWidth(0), captionWidth) << "the longest caption is shown whole";

    QWidget other;
    vle.resize(400, 200);
    vle.show();
    // A second window is activated first, so that the editor really gains focus when it is
    // activated and focused as if by Tab.
    other.show();
    other.activateWindow();
    vle.activateWindow();
    vle.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(vle.currentRow(), 0);
    EXPECT_EQ(vle.currentColumn(), 1) << "arriving on the list, the cursor is on a value, not a caption";
}

// Records what a search would have used, and fails on request when the last name is "fail".
class TTestNavigatorForm : public TCustomNavigatorForm {
public:
    int finds = 0;
    QString seen;

protected:
    void FindButtonClick() override {
        ++finds;
        seen = SearchVLE->Values("lastname");
        // Thrown after the count and the value were recorded, so a failed search still counts as
        // one that ran.
        if (seen == "fail") throw std::runtime_error("pretraga nije uspela");
    }
};

TEST_F(FormsTest, TheFindButtonRunsTheSearchInsideTheGuard) {
    TTestNavigatorForm form;
    for (const char* name : {"SearchVLE", "SearchPanel", "FindButton"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    form.SearchVLE->InsertRow("lastname");
    form.SearchVLE->SetValues("lastname", "Pe");
    form.FindButton->click();
    EXPECT_EQ(form.finds, 1);
    EXPECT_EQ(form.seen, "Pe");
    form.SearchVLE->SetValues("lastname", "fail");
    // The exception from the handler must not leave click(); the guard turns it into one message
    // box, which the fixture's hook records.
    EXPECT_NO_THROW(form.FindButton->click());
    EXPECT_EQ(errors, QStringList{"pretraga nije uspela"});
    EXPECT_TRUE(form.ParseSQL().SQL.isEmpty());
}

// The search from the keyboard: Enter in a value's editor searches with what was
// typed and goes no further (a dialog's default button, as the picker's OK, does not
// fire); Ctrl+Backspace empties every value; Ctrl+F and F5 work anywhere in the window.
TEST_F(FormsTest, TheSearchRunsFromTheKeyboardAndEnterStaysInIt) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new TTestNavigatorForm;
    layout->addWidget(form);
    auto* ok = new QPushButton("U redu");
    ok->setDefault(true);
    layout->addWidget(ok);
    int accepted = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++accepted; });
    // A push button in a dialog is auto-default and can take Enter when focused. Switching that
    // off leaves OK as the dialog's default, so a key that escapes the search shows up in
    // accepted.
    form->FindButton->setDefault(false);
    form->FindButton->setAutoDefault(false);
    form->SearchVLE->InsertRow("lastname");
    form->SearchVLE->InsertRow("firstname");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Keyboard focus exists only in an active window; without it focusWidget() below would give
    // nothing to type into.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // Typed into the open editor, then Enter: one search with the typed text, no OK.
    form->SearchVLE->setFocus();
    form->SearchVLE->setCurrentCell(0, 1);
    form->SearchVLE->editItem(form->SearchVLE->item(0, 1));
    auto* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    QTest::keyClicks(editor, "Sim");
    QTest::keyClick(editor, Qt::Key_Return);
    // Runs whatever the key press queued before the counts are read.
    QApplication::processEvents();
    EXPECT_EQ(form->finds, 1);
    EXPECT_EQ(form->seen, "Sim");
    EXPECT_EQ(accepted, 0) << "Enter in the search reached the dialog's default button";
    // Enter again, on the closed cell: the same search again, still no OK.
    QTest::keyClick(form->SearchVLE, Qt::Key_Return);
    EXPECT_EQ(form->finds, 2);
    EXPECT_EQ(accepted, 0);

    // The last name still holds "Sim", so two values are filled. The cursor is put on the caption
    // column to show that Ctrl+Backspace works from there too.
    form->SearchVLE->SetValues("firstname", "Ana");
    form->SearchVLE->setCurrentCell(1, 0);
    QTest::keyClick(form->SearchVLE, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(form->SearchVLE->Values("lastname").isEmpty());
    EXPECT_TRUE(form->SearchVLE->Values("firstname").isEmpty());
    // Focus may be on the list itself or on an editor inside it; both count as being in the
    // search.
    auto inSearch = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus == form->SearchVLE || form->SearchVLE->isAncestorOf(focus);
    };
    EXPECT_TRUE(inSearch());

    // OK lies outside the navigator form, so a shortcut bound to the form alone would not answer
    // from here.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(inSearch());
    EXPECT_EQ(form->SearchVLE->currentColumn(), 1);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_F5);
    EXPECT_EQ(form->finds, 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Lets a test choose the state: dirty decides whether Apply is enabled, and refuse makes it fail.
class TTestDetailForm : public TCustomDetailForm {
public:
    bool dirty = false;
    bool refuse = false;
    int applied = 0;

protected:
    void CustomApplyUpdate() override { CustomApply->setEnabled(dirty); }
    void CustomApplyExecute() override {
        // Thrown before anything is changed, so a refused Apply is not counted and the form stays
        // dirty for another try.
        if (refuse) throw db::ValidationError("Polje 'Ime' je obavezno.");
        ++applied;
        dirty = false;
    }
};

TEST_F(FormsTest, TheDetailFormsActionsFollowTheirUpdatesAndOKAppliesFirst) {
    TTestDetailForm form;
    for (const char* name : {"PageControl", "GeneralTS", "BottomPanel", "OKButton", "ApplyButton", "CancelButton"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(form.PageControl->widget(0), form.GeneralTS);
    // Runs the update handlers at once, so the test does not wait for a timer.
    form.ActionList->UpdateActions();
    EXPECT_FALSE(form.ApplyButton->isEnabled());
    form.dirty = true;
    form.ActionList->UpdateActions();
    EXPECT_TRUE(form.ApplyButton->isEnabled()) << "the button follows its action";

    form.ApplyButton->click();
    EXPECT_EQ(form.applied, 1);
    EXPECT_FALSE(form.CustomApply->isEnabled() && form.dirty);

    // A refused Apply keeps the dialog open; OK after a good Apply closes it.
    form.dirty = true;
    form.refuse = true;
    // Both clicks happen inside one exec(): the first is refused and leaves the dialog open, the
    // second applies and ends it.
    WhenModal([&](QWidget*) {
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        form.refuse = false;
        form.OKButton->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(errors, QStringList{"Polje 'Ime' je obavezno."});
    // One from the Apply button and one from the second OK; the refused attempt adds nothing.
    EXPECT_EQ(form.applied, 2);

    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST_F(FormsTest, TheDetailFormOpensInItsFirstEntryAndTabVisitsTheEntriesBeforeTheButtons) {
    TTestDetailForm form;
    auto* page = new QVBoxLayout(form.GeneralTS);
    auto* stamp = new QLineEdit(form.GeneralTS);
    // Placed first on the page, so the form has to pass over a read-only field to find the first
    // entry that accepts typing.
    stamp->setReadOnly(true);
    auto* first = new QLineEdit(form.GeneralTS);
    auto* second = new QLineEdit(form.GeneralTS);
    for (QWidget* w : {static_cast<QWidget*>(stamp), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
        page->addWidget(w);

    QStringList visited;
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(QApplication::focusWidget(), first) << "typing goes into the first entry, not the tab bar";
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // The line edits have no object name, so second is recognised by its address and the
            // buttons by their names. A dash stands for no focus at all.
            visited << (now == second ? QStringLiteral("second") : now ? now->objectName() : QStringLiteral("-"));
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    form.exec();
    // Apply is disabled with nothing changed, so Tab passes it.
    EXPECT_EQ(visited, (QStringList{"second", "OKButton", "CancelButton"})) << visited.join(' ').toStdString();
}

}  // namespace
