// The grid and the record navigator over a real dataset: the current row and the
// cursor follow each other, double-clicks on titles do nothing, rows keep one
// height, an unchanged new row goes when the grid loses the focus, the wheel
// moves by one row, cells write through the fields, and the navigator's buttons
// follow the dataset.
#include "ModalAnswer.h"
#include "TestDatabase.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TZQuery.h"
#include "platform/widgets/TDBGrid.h"
#include "platform/widgets/TDBNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ovintra::db;
using namespace ovintra::widgets;

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = TZConnection::FromUrl(ovintra::test::NewDatabaseUrl(Engine::SQLite));
        conn->Connect();
        conn->ExecSQL(
            "CREATE TABLE work (workid INTEGER PRIMARY KEY AUTOINCREMENT, employer VARCHAR(30) NOT NULL,"
            " startdate DATE, related YESNO COLLATE NOCASE NOT NULL DEFAULT 'N')");
        for (int i = 1; i <= 5; ++i)
            conn->ExecSQL("INSERT INTO work (employer, startdate) VALUES (:e, '2020-01-0" + QString::number(i) + "')",
                          {{"e", "Firma " + QString::number(i)}});
        query = std::make_unique<TZQuery>(conn.get());
        query->SetName("WorkZQ");
        query->AddField<TLargeintField>("workid").SetVisible(false);
        query->AddField<TStringField>("employer", 30).SetDisplayLabel("Poslodavac");
        query->AddField<TDateField>("startdate").SetDisplayLabel("Početni datum");
        auto& related = query->AddField<TBooleanField>("related");
        related.SetDisplayLabel("Povezano lice");
        related.OnGetText = [](TField& f, QString& text, bool) {
            text = f.IsNull() ? "" : f.AsBoolean() ? "Da" : "Ne";
        };
        related.OnSetText = [](TField& f, const QString& text) { f.SetAsBoolean(text == "Da"); };
        query->SetSQL("SELECT * FROM work ORDER BY workid");
        source = std::make_unique<TDataSource>(query.get());

        auto* layout = new QVBoxLayout(&window);
        navigator = new TDBNavigator(&window);
        navigator->setObjectName("WorkDBN");
        navigator->OnError = [this](QWidget*, const std::exception& e) { errors << ErrorText(e); };
        grid = new TDBGrid(&window);
        grid->setObjectName("WorkDBG");
        grid->OnError = [this](QWidget*, const std::exception& e) { errors << ErrorText(e); };
        // Listed in another order than the fields, one with a title of its own.
        grid->SetColumns({{.FieldName = "startdate", .ButtonStyle = TColumnButtonStyle::cbsEllipsis},
                          {.FieldName = "employer", .Title = "Firma", .Width = 200},
                          {.FieldName = "related", .PickList = {"Da", "Ne"}}});
        grid->OnDblClick = [this](TDBGrid&) { ++doubleClicks; };
        other = new QLineEdit(&window);
        layout->addWidget(navigator);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.resize(600, 400);
        query->Open();
        grid->SetDataSource(source.get());
        navigator->SetDataSource(source.get());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(BackFromTheBox());
    }

    QPoint CellCentre(int row, const QString& fieldName) {
        const int logical = LogicalColumn(fieldName);
        return grid->visualRect(grid->model()->index(row, logical)).center();
    }
    int LogicalColumn(const QString& fieldName) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            grid->setCurrentIndex(grid->currentIndex());
            if (grid->model()->headerData(c, Qt::Horizontal).isValid() && query->FieldByName(fieldName).Index() >= 0 &&
                ColumnField(c) == fieldName)
                return c;
        }
        return -1;
    }
    QString ColumnField(int logical) {
        // The grid's columns show the dataset's visible fields in their order.
        int seen = -1;
        for (TField* f : query->Fields())
            if (f->Visible() && ++seen == logical) return f->FieldName();
        return {};
    }
    void ClickCell(int row, const QString& fieldName) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(row, fieldName));
    }
    void Wheel(int deltaY) {
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    void Focus(QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
    }
    bool Enabled(TNavigateBtn b) { return navigator->Button(b)->isEnabled(); }
    // Failures go to a real modal box, as the host's error display shows them; the
    // box is answered with OK.
    void ErrorsInAModalBox() {
        grid->OnError = [this](QWidget* control, const std::exception& e) {
            errors << ErrorText(e);
            ovintra::test::WhenModal([](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Ok)->click();
            });
            QMessageBox::critical(control, "Greška", ErrorText(e));
        };
    }
    // The offscreen platform has no window manager to activate the window again
    // once a box over it closes.
    bool BackFromTheBox() {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // The cell editor that is open (closed ones wait hidden for their deletion).
    QWidget* OpenEditor() {
        for (QWidget* editor : grid->findChildren<QWidget*>("CellEditor"))
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    // The entry of the open date cell editor, null when none is open.
    QLineEdit* OpenEntry() {
        QWidget* editor = OpenEditor();
        return editor && editor->findChild<QToolButton*>("EllipsisButton") ? editor->findChild<QLineEdit*>() : nullptr;
    }
    // Opens the date cell's editor in `row`; its entry, with the text typed in.
    QLineEdit* TypeIntoDateCell(int row, const QString& text) {
        Focus(grid);
        // A click on the current cell would open its editor only after the double-click time.
        if (grid->currentIndex() != grid->model()->index(row, LogicalColumn("startdate"))) ClickCell(row, "startdate");
        grid->edit(grid->currentIndex());
        QLineEdit* entry = OpenEntry();
        if (!entry) return nullptr;
        entry->setFocus();
        entry->setText(text);
        return entry;
    }

    std::unique_ptr<TZConnection> conn;
    std::unique_ptr<TZQuery> query;
    std::unique_ptr<TDataSource> source;
    QWidget window;
    TDBGrid* grid = nullptr;
    TDBNavigator* navigator = nullptr;
    QLineEdit* other = nullptr;
    int doubleClicks = 0;
    QStringList errors;
};

TEST_F(GridTest, ColumnsFollowTheirListTitlesAndWidths) {
    QHeaderView* titles = grid->horizontalHeader();
    const int start = LogicalColumn("startdate");
    const int employer = LogicalColumn("employer");
    const int related = LogicalColumn("related");
    EXPECT_EQ(titles->visualIndex(start), 0);
    EXPECT_EQ(titles->visualIndex(employer), 1);
    EXPECT_EQ(titles->visualIndex(related), 2);
    EXPECT_EQ(grid->model()->headerData(employer, Qt::Horizontal).toString(), "Firma");
    EXPECT_EQ(grid->model()->headerData(start, Qt::Horizontal).toString(), "Početni datum");
    EXPECT_EQ(grid->columnWidth(employer), 200);
    // Reopening the dataset keeps the layout.
    query->Close();
    query->Open();
    EXPECT_EQ(titles->visualIndex(LogicalColumn("startdate")), 0);
    EXPECT_EQ(grid->columnWidth(LogicalColumn("employer")), 200);
    grid->SetColumnVisible(grid->ColumnIndexOf("related"), false);
    EXPECT_TRUE(grid->isColumnHidden(LogicalColumn("related")));
}

TEST_F(GridTest, CurrentRowFollowsTheCursorBothWays) {
    EXPECT_EQ(grid->currentIndex().row(), 0);
    query->SetRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    query->Last();
    EXPECT_EQ(grid->currentIndex().row(), 4);
    ClickCell(1, "employer");
    EXPECT_EQ(query->RecNo(), 2);
    EXPECT_EQ(query->FieldByName("employer").AsString(), "Firma 2");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(query->RecNo(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(GridTest, DoubleClickOnTitleDoesNothingOnCellRunsHandler) {
    QHeaderView* titles = grid->horizontalHeader();
    const int employer = LogicalColumn("employer");
    const QPoint title(titles->sectionViewportPosition(employer) + 20, titles->height() / 2);
    const int widthBefore = grid->columnWidth(employer);
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, title);
    // On the divider between two titles: the column is not sized to its contents.
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {},
                       QPoint(titles->sectionViewportPosition(employer) + widthBefore - 1, titles->height() / 2));
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_EQ(grid->columnWidth(employer), widthBefore);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(3, "employer"));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(query->RecNo(), 4);
    // Below the last row there is no cell.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, grid->viewport()->height() - 3));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridTest, RowsKeepOneHeight) {
    EXPECT_EQ(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    grid->SetRowHeight(21);
    query->Edit();
    query->FieldByName("employer").SetAsString("Dva\nreda");
    query->Post();
    QApplication::processEvents();
    for (int row = 0; row < grid->model()->rowCount(); ++row) EXPECT_EQ(grid->rowHeight(row), 21) << "row " << row;
}

TEST_F(GridTest, UnchangedNewRowIsCancelledWhenTheGridLosesFocus) {
    Focus(grid);
    query->Last();
    QTest::keyClick(grid, Qt::Key_Down);  // below the last row a new one begins
    ASSERT_EQ(query->State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 6);
    Focus(other);
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 5);

    // A new row the user typed into stays.
    Focus(grid);
    query->Append();
    query->FieldByName("employer").SetAsString("Nova");
    Focus(other);
    EXPECT_EQ(query->State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 6);
}

TEST_F(GridTest, LeavingAnUnchangedNewRowByClickLandsOnTheClickedRow) {
    Focus(grid);
    query->SetRecNo(2);
    query->Insert();  // before row 2
    ASSERT_EQ(grid->currentIndex().row(), 1);
    ClickCell(3, "employer");  // "Firma 3" once the new row is gone
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(query->FieldByName("employer").AsString(), "Firma 3");
    EXPECT_EQ(grid->currentIndex().row(), query->RecNo() - 1);
}

// One notch is one row; a high-resolution wheel sends a notch in parts.
TEST_F(GridTest, WheelMovesTheCurrentRowByOnePerNotch) {
    const std::vector<int> eighths(8, 15), sevenEighths(7, 15);
    const struct {
        const char* turn;
        int from;
        std::vector<int> deltas;
        int to;
    } cases[] = {
        {"a notch away from the user", 2, {120}, 1},
        {"a notch towards the user", 2, {-120}, 3},
        {"at the first row", 0, {120}, 0},
        {"at the last row", 4, {-120}, 4},
        {"a notch in eight parts", 2, eighths, 1},
        {"a notch in three parts towards the user", 2, {-40, -40, -40}, 3},
        {"part of a notch", 2, sevenEighths, 2},
        {"turning back drops the part turned the other way", 2, {-60, 60, 60}, 1},
        {"two notches in one event", 3, {240}, 1},
        {"no turn", 2, {0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        query->SetRecNo(c.from + 1);
        for (int delta : c.deltas) Wheel(delta);
        EXPECT_EQ(query->RecNo() - 1, c.to);
        EXPECT_EQ(grid->currentIndex().row(), c.to);
    }
}

TEST_F(GridTest, CellEditorsWriteThroughTheFields) {
    Focus(grid);
    ClickCell(1, "related");
    grid->edit(grid->currentIndex());
    auto* combo = grid->findChild<QComboBox*>("CellEditor");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Da");
    EXPECT_EQ(combo->currentText(), "Ne");
    combo->setEditText("Da");
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();  // the view commits a confirmed editor from the event loop
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(query->FieldByName("related").AsBoolean());

    // The ellipsis button of a date cell runs the handler, which writes the field.
    int clicks = 0;
    grid->OnEditButtonClick = [&](TDBGrid& g) {
        ++clicks;
        EXPECT_EQ(g.SelectedField()->FieldName(), "startdate");
        g.DataSet()->Edit();
        g.SelectedField()->SetAsDate(QDate(2001, 2, 3));
    };
    ClickCell(1, "startdate");
    grid->edit(grid->currentIndex());
    auto* button = grid->findChild<QToolButton*>("EllipsisButton");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(clicks, 1);
    auto* dateEdit = button->parentWidget()->findChild<QLineEdit*>();
    EXPECT_EQ(dateEdit->text(), query->FieldByName("startdate").Text());
    // Tab writes the cell and goes on to the next one of the same row.
    QTest::keyClick(dateEdit, Qt::Key_Tab);
    EXPECT_EQ(query->FieldByName("startdate").AsDate(), QDate(2001, 2, 3));
    EXPECT_EQ(grid->SelectedField()->FieldName(), "employer");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);

    // A refused cell text is reported and leaves the field as it was.
    QApplication::processEvents();
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 30);
    edit->setText(QString::fromUtf8("Ђура"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();  // the commit
    QApplication::processEvents();  // its refusal, reported once the commit is over
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Poslodavac")) << errors[0].toStdString();
    EXPECT_EQ(query->FieldByName("employer").AsString(), "Firma 2");
    // The refused text stays in its cell until corrected or taken back with Esc.
    ASSERT_EQ(OpenEditor(), edit);
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ђура"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(OpenEditor(), nullptr);
    navigator->BtnClick(TNavigateBtn::nbPost);
    auto c = conn->OpenCursor("SELECT related, startdate FROM work WHERE workid = 2");
    ASSERT_TRUE(c->Next());
    EXPECT_EQ(std::string(c->Text(0)), "Y");
    EXPECT_EQ(c->Date(1), QDate(2001, 2, 3));
}

// A refused cell used to show its error from inside Qt's commit of the editor;
// the box's focus change closed and destroyed that editor under the commit.
TEST_F(GridTest, ARefusedCellTextIsReportedAfterTheCommitAndStaysInItsCell) {
    ErrorsInAModalBox();
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> leave;
    } ways[] = {
        {"Tab", [](QLineEdit* entry) { QTest::keyClick(entry, Qt::Key_Tab); }},
        {"Backtab", [](QLineEdit* entry) { QTest::keyClick(entry, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Enter", [](QLineEdit* entry) { QTest::keyClick(entry, Qt::Key_Return); }},
        {"Down", [](QLineEdit* entry) { QTest::keyClick(entry, Qt::Key_Down); }},
        {"focus to another control", [this](QLineEdit*) { QTest::mouseClick(other, Qt::LeftButton); }},
        {"click on another row", [this](QLineEdit*) { ClickCell(3, "employer"); }},
        {"wheel", [this](QLineEdit*) { Wheel(-120); }},
    };
    for (const QString bad : {"31.02.2020", "99.99.9999"}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            SCOPED_TRACE(bad.toStdString());
            errors.clear();
            QLineEdit* entry = TypeIntoDateCell(1, bad);
            ASSERT_NE(entry, nullptr);
            way.leave(entry);
            QApplication::processEvents();
            QApplication::processEvents();
            ASSERT_TRUE(BackFromTheBox());
            ASSERT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
            EXPECT_TRUE(errors[0].contains(bad)) << errors[0].toStdString();
            // The cell keeps the text, on the row it was typed in, with the focus.
            ASSERT_EQ(OpenEntry(), entry);
            EXPECT_EQ(entry->text(), bad);
            EXPECT_TRUE(entry->hasFocus());
            EXPECT_EQ(grid->SelectedField()->FieldName(), "startdate");
            EXPECT_EQ(grid->currentIndex().row(), 1);
            EXPECT_EQ(query->RecNo(), 2);
            EXPECT_EQ(query->FieldByName("startdate").AsDate(), QDate(2020, 1, 2));
            // A post does not pass over the text still in the cell.
            navigator->BtnClick(TNavigateBtn::nbPost);
            ASSERT_TRUE(BackFromTheBox());
            ASSERT_EQ(errors.size(), 2);
            EXPECT_EQ(OpenEntry(), entry);
            EXPECT_NE(query->State(), TDataSetState::dsBrowse);
            // Corrected, it is written and Tab goes on.
            entry->setText("01.03.2020");
            QTest::keyClick(entry, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(errors.size(), 2);
            EXPECT_EQ(query->FieldByName("startdate").AsDate(), QDate(2020, 3, 1));
            EXPECT_EQ(grid->SelectedField()->FieldName(), "employer");
            EXPECT_EQ(OpenEntry(), nullptr);
            query->Cancel();
        }
    }
    // Esc takes the refused text back.
    errors.clear();
    QLineEdit* entry = TypeIntoDateCell(2, "31.02.2020");
    QTest::keyClick(entry, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(BackFromTheBox());
    ASSERT_EQ(errors.size(), 1);
    QTest::keyClick(entry, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(OpenEntry(), nullptr);
    EXPECT_EQ(query->FieldByName("startdate").AsDate(), QDate(2020, 1, 3));
    auto c = conn->OpenCursor("SELECT COUNT(*) FROM work WHERE startdate <> '2020-01-0' || workid");
    ASSERT_TRUE(c->Next());
    EXPECT_EQ(c->Int64(0), 0);
}

// The "..." button's dialog takes the focus to another window: the cell's text is
// neither written nor lost meanwhile, a refused one is not reported over the
// dialog, and the picked value replaces it.
TEST_F(GridTest, TheEllipsisDialogLeavesTheOpenCellAsItIs) {
    ErrorsInAModalBox();
    bool pick = false;
    grid->OnEditButtonClick = [&](TDBGrid& g) {
        QDialog picker(&window);
        ovintra::test::WhenModal([&](QWidget* modal) {
            EXPECT_TRUE(errors.isEmpty()) << "reported over the dialog: " << errors.join(" | ").toStdString();
            static_cast<QDialog*>(modal)->done(pick ? QDialog::Accepted : QDialog::Rejected);
        });
        if (picker.exec() == QDialog::Accepted) {
            g.DataSet()->Edit();
            g.SelectedField()->SetAsDate(QDate(2001, 2, 3));
        }
    };
    for (const QString typed : {"05.05.2020", "31.02.2020"}) {
        SCOPED_TRACE(typed.toStdString());
        for (bool picked : {false, true}) {
            pick = picked;
            QLineEdit* entry = TypeIntoDateCell(1, typed);
            ASSERT_NE(entry, nullptr);
            OpenEditor()->findChild<QToolButton*>("EllipsisButton")->click();
            QApplication::processEvents();
            ASSERT_TRUE(BackFromTheBox());
            EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
            ASSERT_EQ(OpenEntry(), entry);
            EXPECT_EQ(entry->text(), picked ? QString("03.02.2001") : typed);
            EXPECT_EQ(query->FieldByName("startdate").AsDate(), picked ? QDate(2001, 2, 3) : QDate(2020, 1, 2));
            QTest::keyClick(entry, Qt::Key_Escape);
            QApplication::processEvents();
            query->Cancel();
        }
    }
}

// In an empty list a click in the grid opens the cell under it on a new row, so
// a date cell's picker can start the first row.
TEST_F(GridTest, TheDatePickerIsReachableInAnEmptyList) {
    conn->ExecSQL("DELETE FROM work");
    query->Close();
    query->Open();
    ASSERT_EQ(grid->model()->rowCount(), 0);
    grid->OnEditButtonClick = [](TDBGrid& g) {
        ASSERT_EQ(g.SelectedField()->FieldName(), "startdate");
        g.SelectedField()->SetAsDate(QDate(2019, 5, 6));
    };
    Focus(grid);
    const int logical = LogicalColumn("startdate");
    const QPoint inDateColumn(grid->columnViewportPosition(logical) + 5, 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, inDateColumn);
    QApplication::processEvents();
    EXPECT_EQ(query->State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    ASSERT_NE(OpenEntry(), nullptr);
    auto* button = OpenEditor()->findChild<QToolButton*>("EllipsisButton");
    button->click();
    EXPECT_EQ(OpenEntry()->text(), query->FieldByName("startdate").Text());
    QTest::keyClick(OpenEntry(), Qt::Key_Tab);
    query->FieldByName("employer").SetAsString("Prva firma");
    navigator->BtnClick(TNavigateBtn::nbPost);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    auto c = conn->OpenCursor("SELECT employer, startdate FROM work");
    ASSERT_TRUE(c->Next());
    EXPECT_EQ(std::string(c->Text(0)), "Prva firma");
    EXPECT_EQ(c->Date(1), QDate(2019, 5, 6));

    // A new row left untouched goes when the grid is left, as a typed-in one would.
    conn->ExecSQL("DELETE FROM work");
    query->Close();
    query->Open();
    Focus(grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, inDateColumn);
    EXPECT_EQ(query->State(), TDataSetState::dsInsert);
    QTest::mouseClick(other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(query->RecordCount(), 0);
}

TEST_F(GridTest, NavigatorButtonsFollowTheDataSet) {
    using B = TNavigateBtn;
    const B all[] = {B::nbFirst,  B::nbPrior, B::nbNext, B::nbLast,   B::nbInsert,
                     B::nbDelete, B::nbEdit,  B::nbPost, B::nbCancel, B::nbRefresh};
    const struct {
        const char* situation;
        std::function<void()> arrange;
        std::vector<B> enabled;
    } cases[] = {
        {"first row",
         [&] { query->First(); },
         {B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit, B::nbRefresh}},
        {"middle row",
         [&] { query->SetRecNo(3); },
         {B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit, B::nbRefresh}},
        {"last row",
         [&] { query->Last(); },
         {B::nbFirst, B::nbPrior, B::nbInsert, B::nbDelete, B::nbEdit, B::nbRefresh}},
        {"editing",
         [&] {
             query->First();
             query->Edit();
         },
         {B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbPost, B::nbCancel}},
        {"closed", [&] { query->Close(); }, {}},
        {"read-only",
         [&] {
             query->Close();
             query->SetReadOnly(true);
             query->Open();
         },
         {B::nbNext, B::nbLast, B::nbRefresh}},
        {"empty",
         [&] {
             conn->ExecSQL("DELETE FROM work");
             query->Close();
             query->Open();
         },
         {B::nbInsert, B::nbEdit, B::nbRefresh}},
    };
    for (const auto& c : cases) {
        c.arrange();
        for (B b : all) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), b) != c.enabled.end();
            EXPECT_EQ(Enabled(b), expected) << c.situation << ": " << TDBNavigator::ButtonName(b);
        }
        if (query->Active()) query->Cancel();
        query->Close();
        query->SetReadOnly(false);
        query->Open();
    }
}

TEST_F(GridTest, NavigatorDeletesWithoutAskingWhenConfirmDeleteIsOff) {
    int asked = 0;
    navigator->OnConfirmDelete = [&](TDBNavigator&) {
        ++asked;
        return false;
    };
    navigator->SetVisibleButtons({TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                                  TNavigateBtn::nbLast, TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                                  TNavigateBtn::nbPost, TNavigateBtn::nbCancel});
    EXPECT_FALSE(navigator->Button(TNavigateBtn::nbEdit)->isVisible());
    EXPECT_FALSE(navigator->Button(TNavigateBtn::nbRefresh)->isVisible());
    EXPECT_TRUE(navigator->Button(TNavigateBtn::nbDelete)->isVisible());

    query->SetRecNo(2);
    navigator->SetConfirmDelete(true);
    QTest::mouseClick(navigator->Button(TNavigateBtn::nbDelete), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(query->RecordCount(), 5);

    navigator->SetConfirmDelete(false);
    QTest::mouseClick(navigator->Button(TNavigateBtn::nbDelete), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(query->RecordCount(), 4);
    auto c = conn->OpenCursor("SELECT COUNT(*) FROM work WHERE employer = 'Firma 2'");
    c->Next();
    EXPECT_EQ(c->Int64(0), 0);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), query->RecNo() - 1);
}

TEST_F(GridTest, NavigatorRefusedPostKeepsTheEdit) {
    query->BeforePost = [](TDataSet&) { throw ValidationError("Poslodavac je obavezan"); };
    query->Edit();
    query->FieldByName("employer").SetAsString("Izmenjeno");
    QTest::mouseClick(navigator->Button(TNavigateBtn::nbPost), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Poslodavac je obavezan");
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_EQ(query->FieldByName("employer").AsString(), "Izmenjeno");
    EXPECT_TRUE(Enabled(TNavigateBtn::nbPost));
}

}  // namespace
