// The bound entry controls on a real dataset: typing edits the row, posting
// stores it, refused input keeps the user's text and the edit, the fields' text
// hooks decide what is shown and stored, and locking follows the house look.
#include "PersonTableFixture.h"
#include "TestDatabase.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TZQuery.h"
#include "platform/widgets/TDBCheckBox.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"
#include "platform/widgets/TDBText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

using namespace ovintra::db;
using namespace ovintra::widgets;

namespace {

// Builds a two-row person table on the engine under test and binds a window of entry controls to
// one dataset through one data source. Keys and clicks reach the controls as Qt events, pass from
// there into the dataset's current row, and get to the table only with Post. The tests therefore
// compare three places: what a control shows, what the dataset holds, and what Stored reads back
// by SQL. Several controls share the column sex, so an edit made in one can be watched in the
// others. Failures that a bound control reports are gathered in errors, which tests of accepted
// input expect to stay empty.
class FieldControlsTest : public ovintra::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the code below would go on without a usable engine.
        if (IsSkipped() || HasFatalFailure()) return;
        conn = NewConnection();
        const ovintra::test::TestColumnTypes types = ovintra::test::ColumnTypesOf(engine());
        conn->ExecSQL("CREATE TABLE person (personid " + types.key + ", lastname VARCHAR(30) NOT NULL, active " +
                      types.yesNo +
                      " NOT NULL DEFAULT 'Y', flag VARCHAR(1), sex VARCHAR(1), birthdate DATE, kids SMALLINT)" +
                      types.tableOptions);
        // The first row's lower-case 'y' in flag is what the check box test needs to show that
        // case is ignored. The second row holds the opposite answers, so moving to it must change
        // both boxes.
        conn->ExecSQL(
            "INSERT INTO person (lastname, active, flag, sex, birthdate, kids) VALUES "
            "('Petrović', 'Y', 'y', 'm', '1980-02-03', 1), ('Jovanović', 'N', 'N', 'f', NULL, 0)");

        query = std::make_unique<TZQuery>(conn.get());
        query->SetName("PersonZQ");
        query->AddField<TLargeintField>("personid");
        query->AddField<TStringField>("lastname", 30).SetDisplayLabel("Prezime");
        query->AddField<TBooleanField>("active").SetDisplayLabel("Aktivan");
        query->AddField<TStringField>("flag", 1);
        auto& sex = query->AddField<TStringField>("sex", 1);
        sex.SetDisplayLabel("Pol");
        // Turns the stored code into the word shown; a code other than m or f is shown as it is.
        sex.OnGetText = [](TField& field, QString& text, bool) {
            const QString code = field.AsString();
            text = code == "m" ? "Muški" : code == "f" ? "Ženski" : code;
        };
        // The reverse of OnGetText, and the two must stay in step: "Ženski" is stored as f, and f
        // is shown as "Ženski". Other text goes to the field unchanged.
        sex.OnSetText = [](TField& field, const QString& text) {
            field.SetAsString(text == "Muški" ? "m" : text == "Ženski" ? "f" : text);
        };
        query->AddField<TDateField>("birthdate").SetDisplayLabel("Datum rođenja");
        query->AddField<TSmallintField>("kids").SetDisplayLabel("Dece");
        // The same order as in Stored, so dataset record 1 is row 0 there.
        query->SetSQL("SELECT * FROM person ORDER BY personid");
        source = std::make_unique<TDataSource>(query.get());

        auto* layout = new QVBoxLayout(&window);
        auto bind = [&](auto* control, const char* name, const char* field) {
            control->setObjectName(name);
            control->SetDataSource(source.get());
            control->SetDataField(field);
            // The object name in front tells which control complained, and the refused-input test
            // checks for it. That test also finds its controls by these names.
            control->DataLink().OnError = [this](QWidget* who, const std::exception& error) {
                errors << who->objectName() + ": " + ErrorText(error);
            };
            layout->addWidget(control);
            return control;
        };
        lastname = bind(new TDBEdit, "LastnameDBE", "lastname");
        birthdate = bind(new TDBEdit, "BirthDateDBE", "birthdate");
        kids = bind(new TDBEdit, "ChildrenDBE", "kids");
        sexEdit = bind(new TDBEdit, "SexDBE", "sex");
        sexCombo = bind(new TDBComboBox, "SexDBCB", "sex");
        sexCombo->SetItems({"Muški", "Ženski"});
        active = bind(new TDBCheckBox, "ActiveDBCB", "active");
        flag = bind(new TDBCheckBox, "FlagDBCB", "flag");
        sexText = new TDBText(&window);
        sexText->SetDataSource(source.get());
        sexText->SetDataField("sex");
        layout->addWidget(sexText);
        // Bound to no field: focusing it makes a bound control lose the focus without bringing
        // another one into play.
        other = new QLineEdit(&window);
        layout->addWidget(other);

        query->Open();
        window.show();
        window.activateWindow();
        // Widgets get the keyboard focus only in an active window, so the focus steps of the tests
        // would mean nothing before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Reads the table itself, past the dataset, so an edit not yet posted does not show. The row
    // counts from 0: row 1 takes two calls of Next. A null comes back as an invalid QVariant and a
    // missing row as "<no row>", so neither can be mistaken for empty text.
    QVariant Stored(const QString& column, int row) {
        auto c = conn->OpenCursor("SELECT " + column + " FROM person ORDER BY personid");
        for (int i = 0; i <= row; ++i)
            if (!c->Next()) return QStringLiteral("<no row>");
        if (c->IsNull(0)) return QVariant();
        const auto t = c->Text(0);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }

    // Pending events are run so that whatever the focus change queued is done before the test
    // looks.
    void Focus(QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
    }

    // Key presses carrying the characters, letters beyond ASCII included.
    static void Type(QWidget* target, const QString& text) {
        // Goes by UTF-16 unit, which is enough for the Latin and Cyrillic letters used here; a
        // character outside the basic plane would arrive as two halves.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }

    // Works by keys instead of setText, because QLineEdit does not report a text set by program as
    // edited by the user. The text is left pending: no Return is pressed and the focus stays.
    void Retype(QLineEdit* edit, const QString& text) {
        Focus(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, text);
    }

    // Aims at the indicator because the layout may stretch the box well beyond its clickable part,
    // where a click at the widget's centre would do nothing.
    static void Click(QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }

    // Members are destroyed in reverse order, so the window, with the controls it owns as
    // children, goes before the source, the query and the connection they depend on.
    std::unique_ptr<TZConnection> conn;
    std::unique_ptr<TZQuery> query;
    std::unique_ptr<TDataSource> source;
    QWidget window;
    TDBEdit* lastname = nullptr;
    TDBEdit* birthdate = nullptr;
    TDBEdit* kids = nullptr;
    TDBEdit* sexEdit = nullptr;
    TDBComboBox* sexCombo = nullptr;
    TDBCheckBox* active = nullptr;
    TDBCheckBox* flag = nullptr;
    TDBText* sexText = nullptr;
    QLineEdit* other = nullptr;
    QStringList errors;
};

TEST_P(FieldControlsTest, TypingEditsTheRowAndPostStoresIt) {
    EXPECT_EQ(lastname->text(), "Petrović");
    EXPECT_EQ(lastname->maxLength(), 30);
    Retype(lastname, "Đorđević");
    // Typing alone has started the edit, before any Return or change of focus.
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    // Posted while the entry still has the focus: the typed text is what gets stored.
    query->Post();
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Stored("lastname", 0).toString(), "Đorđević");
    EXPECT_EQ(lastname->text(), "Đorđević");

    // A later focus change writes nothing and starts no edit.
    Focus(other);
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);

    query->Next();
    EXPECT_EQ(lastname->text(), "Jovanović");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_P(FieldControlsTest, LongTextIsCutAtTheFieldWidth) {
    // The entry takes its limit from the field's size of 30, so the last ten of the 40 letters are
    // dropped while typing and Post has nothing too long to refuse.
    Retype(lastname, QString(40, 'a'));
    EXPECT_EQ(lastname->text().size(), 30);
    query->Post();
    EXPECT_EQ(Stored("lastname", 0).toString(), QString(30, 'a'));
}

TEST_P(FieldControlsTest, RefusedInputKeepsTheTextAndTheEdit) {
    // Each case fails for its own reason: letters outside the code page, a day 32, a number too
    // large for 16 bits (70000 is above 65535), and a word where a number belongs.
    const struct {
        const char* control;
        const char* typed;
        const char* column;
        const char* label;
    } cases[] = {
        {"LastnameDBE", "Ђорђевић", "lastname", "Prezime"},
        {"BirthDateDBE", "32.13.2020", "birthdate", "Datum rođenja"},
        {"ChildrenDBE", "70000", "kids", "Dece"},
        {"ChildrenDBE", "dva", "kids", "Dece"},
    };
    // The cases share one row, so each ends with Cancel to hand the next one an unedited row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        errors.clear();
        auto* edit = window.findChild<TDBEdit*>(c.control);
        ASSERT_NE(edit, nullptr);
        const QVariant before = Stored(c.column, 0);
        const QString shownBefore = edit->text();
        Retype(edit, QString::fromUtf8(c.typed));
        // Return hands the typed text to the field without moving the focus.
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
        EXPECT_TRUE(errors[0].startsWith(QString::fromLatin1(c.control) + ": "));
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.label))) << errors[0].toStdString();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(query->State(), TDataSetState::dsEdit);
        // The refused text stays in the entry only; the field still gives the text shown before.
        EXPECT_EQ(query->FieldByName(c.column).Text(), shownBefore);
        query->Cancel();
        EXPECT_EQ(edit->text(), shownBefore);
        EXPECT_EQ(Stored(c.column, 0), before);
    }
}

TEST_P(FieldControlsTest, PostWhileAnEntryHoldsRefusedTextIsRefused) {
    // The user types a valid name, then letters outside the code page, and saves
    // while the entry still has the focus: the save must fail, not store the
    // earlier text.
    const QVariant before = Stored("lastname", 0);
    // Neither text is confirmed with Return, so Post itself has to fetch what the entry holds.
    // Together they are 16 letters, under the limit of 30, so the refusal is not about length.
    Retype(lastname, "Marković");
    Type(lastname, "Ђорђевић");
    EXPECT_THROW(query->Post(), ValidationError);
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_EQ(lastname->text(), "MarkovićЂорђевић");
    EXPECT_EQ(Stored("lastname", 0), before);
    // Moving off the row tries the same post and is refused as well.
    EXPECT_THROW(query->Next(), ValidationError);
    // The refused post also stops the move, so the dataset stays on the first record.
    EXPECT_EQ(query->RecNo(), 1);
    query->Cancel();
    EXPECT_EQ(Stored("lastname", 0), before);
}

TEST_P(FieldControlsTest, TextHooksDecideWhatIsShownAndStored) {
    EXPECT_EQ(sexCombo->currentText(), "Muški");
    EXPECT_EQ(sexEdit->text(), "Muški");
    EXPECT_EQ(sexText->text(), "Muški");
    // The hook translates words into one-letter codes: the width must not cut the word.
    EXPECT_GT(sexCombo->lineEdit()->maxLength(), 1);
    EXPECT_GT(sexEdit->maxLength(), 1);

    Focus(sexCombo);
    QTest::keyClick(sexCombo, Qt::Key_Down);  // the next entry of the pick list
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_EQ(query->FieldByName("sex").AsString(), "f");
    // The other controls on the column follow at once, before anything is posted.
    EXPECT_EQ(sexEdit->text(), "Ženski");
    EXPECT_EQ(sexText->text(), "Ženski");
    query->Post();
    EXPECT_EQ(Stored("sex", 0).toString(), "f");

    // The opposite way in: a typed word confirmed with Return must pass through OnSetText and be
    // stored as m.
    Retype(sexCombo->lineEdit(), "Muški");
    QTest::keyClick(sexCombo->lineEdit(), Qt::Key_Return);
    query->Post();
    EXPECT_EQ(Stored("sex", 0).toString(), "m");
    EXPECT_EQ(sexCombo->count(), 2);  // typed text does not join the pick list
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_P(FieldControlsTest, AComboPickThatKeepsTheTextIsNoChange) {
    query->Next();  // "Ženski": an entry other than the first
    ASSERT_EQ(sexCombo->currentText(), "Ženski");
    // Qt reports leaving with the text of an entry as picking that entry.
    Focus(sexCombo);
    Focus(other);
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    // Choosing the entry already shown from the list.
    emit sexCombo->textActivated("Ženski");
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(sexCombo->DataLink().IsModified());
    // A pick that changes the text still edits.
    emit sexCombo->textActivated("Muški");
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_EQ(query->FieldByName("sex").AsString(), "m");
    // Cancel brings back the row's own value, and the combo has to follow it.
    query->Cancel();
    EXPECT_EQ(sexCombo->currentText(), "Ženski");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_P(FieldControlsTest, CheckBoxWritesYesAndNo) {
    EXPECT_TRUE(active->isChecked());
    EXPECT_TRUE(flag->isChecked());  // 'y' counts as ValueChecked without regard to case
    Click(active);
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_FALSE(query->FieldByName("active").AsBoolean());
    Click(flag);
    // This field is a plain string, so the box itself supplies the letter, in upper case although
    // the row held 'y'.
    EXPECT_EQ(query->FieldByName("flag").AsString(), "N");
    query->Post();
    // Only active is compared without regard to case, so the letter case its engine-specific
    // column type gives back does not matter; flag must match exactly.
    EXPECT_EQ(Stored("active", 0).toString().toUpper(), "N");
    EXPECT_EQ(Stored("flag", 0).toString(), "N");

    query->Next();
    EXPECT_FALSE(active->isChecked());
    EXPECT_FALSE(flag->isChecked());
    // The second row starts with both boxes clear, which tests the way from N to Y.
    Click(active);
    Click(flag);
    query->Post();
    EXPECT_EQ(Stored("active", 1).toString().toUpper(), "Y");
    EXPECT_EQ(Stored("flag", 1).toString(), "Y");
}

TEST_P(FieldControlsTest, LockedControlsAreReadOnlyOnButtonColour) {
    const QColor button = QApplication::palette().color(QPalette::Active, QPalette::Button);
    // If the button colour were white, locked and unlocked entries would look alike and the colour
    // checks below would prove nothing.
    ASSERT_NE(button, QColor(Qt::white));
    lastname->SetLocked(true);
    sexCombo->SetLocked(true);
    active->SetLocked(true);
    EXPECT_TRUE(lastname->isReadOnly());
    EXPECT_EQ(lastname->palette().color(QPalette::Base), button);
    EXPECT_EQ(sexCombo->lineEdit()->palette().color(QPalette::Base), button);
    EXPECT_FALSE(active->isEnabled());

    Focus(lastname);
    QTest::keyClicks(lastname, "x");
    Focus(sexCombo);
    QTest::keyClick(sexCombo, Qt::Key_Down);
    QTest::keyClicks(sexCombo->lineEdit(), "x");
    // Typing and the list key both went to locked controls, and neither may start an edit.
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(lastname->text(), "Petrović");
    EXPECT_EQ(sexCombo->currentText(), "Muški");

    lastname->SetLocked(false);
    sexCombo->SetLocked(false);
    active->SetLocked(false);
    EXPECT_FALSE(lastname->isReadOnly());
    EXPECT_EQ(lastname->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(sexCombo->lineEdit()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(active->isEnabled());
    Focus(lastname);
    // The same key that was ignored under the lock now edits, which shows that unlocking restores
    // input and not just the colour.
    QTest::keyClicks(lastname, "x");
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    EXPECT_EQ(query->FieldByName("lastname").AsString(), "Petrovićx");
}

TEST_P(FieldControlsTest, ClosedDataSetShowsNothingAndTakesNoInput) {
    query->Close();
    EXPECT_EQ(lastname->text(), "");
    // Nothing locked this entry: being read-only follows from the closed dataset and ends when it
    // opens again.
    EXPECT_TRUE(lastname->isReadOnly());
    EXPECT_FALSE(active->isChecked());
    query->Open();
    EXPECT_EQ(lastname->text(), "Petrović");
    EXPECT_FALSE(lastname->isReadOnly());
}

// GoogleTest runs TEST_P bodies only for the parameters they are instantiated with, so without
// this line none of the tests above would run.
OVINTRA_INSTANTIATE_ENGINES(FieldControlsTest);

}  // namespace
