// The employee detail form through the real form: its controls, pick lists and
// selectors, the change-tracked groups and date pickers, Apply, OK, Cancel and
// the close query, refused input and a server lost during Apply.

#include "DetailFormFixture.h"
#include "PrivateMariaDb.h"
#include "host/GetDate.h"
#include "host/HostTexts.h"
#include "host/Mnemonics.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/detail/DetailFormEntries.h"
#include "hresources/history/EmployeePreviousAverageValueUnit.h"
#include "hresources/module/HResourcesSnapin.h"
#include "platform/widgets/LockedLook.h"
#include "platform/widgets/TDBCheckBox.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <variant>

using namespace ovintra;
using namespace ovintra::hresources;
using db::TDataSetState;
using hrtest::Type;
using testing::HasSubstr;
using widgets::TDBComboBox;
using widgets::TDBEdit;

namespace {

// Fixture for the form tests. A test writes its rows through Conn(), positions the dataset with
// OpenEmployee or AppendEmployee and only then calls ShowForm. Message boxes are collected in
// Boxes and answered with Answer, so a test sets Answer before the step that asks. The additions
// here are an employee with known stamps and the checks for the locked look.
class DetailForm : public hrtest::DetailFormTest {
protected:
    // An employee with stamps of users 8 (bank), 7 (name) and 99, who is nobody (contact).
    int AddStampedEmployee() {
        const int id = AddEmployee("001", "Petrović", "0101990710018");
        // Each group gets a different date and user, so a test that reads another group's stamp
        // gets a wrong value. State 3 and zone B are the last items of their selectors, so a
        // selector left on its first item is noticed too.
        Conn().ExecSQL(
            "UPDATE employee SET bankdetailchangedate = :b, bankdetailchangeuserid = 8, "
            "namedetailchangedate = :n, namedetailchangeuserid = 7, contactdetailchangedate = :c, "
            "contactdetailchangeuserid = 99, workingstateid = 3, employeetransportzoneid = :z "
            "WHERE employeeid = " +
                QString::number(id),
            {{"b", QDate(2023, 5, 1)},
             {"n", QDate(2022, 2, 2)},
             {"c", QDate(2021, 12, 31)},
             {"z", static_cast<qlonglong>(zoneB)}});
        return id;
    }
    template <class W>
    W* Find(const char* name) {
        W* widget = form->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static bool White(const QWidget* w) { return w->palette().color(QPalette::Base) == QColor(Qt::white); }
    // Being read-only is not enough: a locked entry must also show it by a background that is not
    // white. An entry that is read-only but still white counts as unlocked here, so the tests
    // cover the rule and its look together.
    static bool Locked(const TDBEdit* e) { return e->isReadOnly() && !White(e); }
    static bool Locked(const TDBComboBox* c) { return c->ReadOnly() && !White(c); }
};

// The fields of EmployeeZQ the form does not show: the key, and the years the length-of-service window shows.
const char* const kNotOnTheForm[] = {"employeeid", "WorkingYears"};

// The table stores each control as a variant of pointers to members of the form, one alternative
// for each control class. The lambda names QWidget* as its return type because std::visit needs
// the same result type from every alternative.
QWidget* ControlOf(const THResourcesDetailForm& form, const TDetailEntry& entry) {
    return std::visit([&](auto member) -> QWidget* { return form.*member; }, entry.control);
}

// What the entry's label (a check box's or a button's caption) reads.
QString ExpectedLabel(const THResourcesDM& dm, const TDetailEntry& entry) {
    // An entry without a label of its own takes the display label of its field, so such an entry
    // must have a column. The star is added last, to either kind of label: a required entry
    // labelled Prezime reads Prezime*.
    QString label = entry.label ? QString::fromUtf8(entry.label)
                                : dm.EmployeeZQ->FieldByName(QLatin1String(entry.column)).DisplayLabel();
    if (entry.marks & detail_mark::Required) label += '*';
    return label;
}

// The entry table and the form it builds are the same on every engine.
class DetailFormLayout : public DetailForm {};

// Checks the table against the dataset in both directions: every column named in the table must be
// a field, and every field must be placed once unless kNotOnTheForm lists it. A field added to
// EmployeeZQ therefore needs an entry or a place in that list.
TEST_P(DetailFormLayout, EveryFieldOfTheEmployeeIsPlacedOnceAndEveryLabelOfItsOwnDiffersFromTheFields) {
    std::map<QString, int> placed;
    std::set<QString> names;
    for (const TDetailEntry& entry : DetailFormEntries()) {
        // insert().second is false when the name is already in the set. Entries and their pickers
        // share one set, so a picker cannot take the name of an entry either.
        EXPECT_TRUE(names.insert(QLatin1String(entry.name)).second) << "twice: " << entry.name;
        if (entry.picker.name) {
            EXPECT_TRUE(names.insert(QLatin1String(entry.picker.name)).second) << entry.picker.name;
        }
        // An entry without a column has no field to compare with, so only its name is checked.
        if (!entry.column) continue;
        ++placed[QLatin1String(entry.column)];
        db::TField* field = dm->EmployeeZQ->FindField(QLatin1String(entry.column));
        ASSERT_NE(field, nullptr) << entry.name << ": " << entry.column;
        // A null label already means the field's display label, so a label of its own that repeats
        // the same text is refused as redundant.
        if (entry.label) {
            EXPECT_NE(QString::fromUtf8(entry.label), field->DisplayLabel()) << entry.name;
        }
    }
    for (const db::TField* field : dm->EmployeeZQ->Fields()) {
        const bool shown = std::none_of(std::begin(kNotOnTheForm), std::end(kNotOnTheForm),
                                        [&](const char* name) { return field->FieldName() == QLatin1String(name); });
        // operator[] yields 0 for a column that no entry named, so a forgotten field fails as 0
        // against 1, a doubled one as 2 against 1, and a hidden one that was placed as 1 against
        // 0.
        EXPECT_EQ(placed[field->FieldName()], shown ? 1 : 0) << field->FieldName().toStdString();
    }
    // Each group has its stamp: the button, the date and the user.
    for (TDetailGroup group : {TDetailGroup::Name, TDetailGroup::Contact, TDetailGroup::Bank}) {
        for (TDetailRole role : {TDetailRole::StampButton, TDetailRole::StampDate, TDetailRole::StampUser}) {
            // The entries are taken once into a local, so begin and end belong to the same range.
            const auto entries = DetailFormEntries();
            EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                    [&](const TDetailEntry& e) { return e.group == group && e.role == role; }),
                      1)
                << static_cast<int>(group) << " " << static_cast<int>(role);
        }
    }
}

// Walks the table once and compares each built widget with its row. The stamped employee is an
// existing record, so the groups start locked and the locked state can be checked along with the
// names, bindings and labels.
TEST_P(DetailFormLayout, EveryEntryIsBuiltNamedBoundLabelledAndInItsStartStateAsItsTableSays) {
    OpenEmployee(AddStampedEmployee());
    ShowForm();
    EXPECT_EQ(form->windowTitle(), "Detalji o zaposlenom");
    ASSERT_EQ(form->PageControl->count(), 5);
    const char* pages[] = {"GeneralTS", "JobTS", "ImageTS", "TimerTS", "HistoryTS"};
    // The null caption leaves the first page's title unchecked; only its object name is compared.
    const char* captions[] = {nullptr, "Detalji posla", "Slika", "Identifikacija", "Istorija izmena"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form->PageControl->widget(i)->objectName(), pages[i]);
        if (captions[i]) {
            // The shortcut mark is taken out before comparing, so the choice of shortcut letter
            // does not matter to the test.
            EXPECT_EQ(host::WithoutMnemonic(form->PageControl->tabText(i)), QString::fromUtf8(captions[i]));
        }
    }

    for (const TDetailEntry& entry : DetailFormEntries()) {
        SCOPED_TRACE(entry.name);
        QWidget* widget = ControlOf(*form, entry);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), QLatin1String(entry.name));
        EXPECT_EQ(form->findChild<QWidget*>(QLatin1String(entry.name)), widget);
        EXPECT_TRUE(form->PageControl->widget(entry.page == TDetailPage::General ? 0 : 1)->isAncestorOf(widget));
        // Only the entries proper of a group start locked. Its stamp button has to stay enabled,
        // since clicking it is what unlocks the group, while the stamp's date and user stay locked
        // in any case and are handled by alwaysLocked.
        const bool groupLocked = entry.group != TDetailGroup::None && entry.role == TDetailRole::Entry;
        const bool alwaysLocked = entry.role == TDetailRole::StampDate || entry.role == TDetailRole::StampUser;
        auto* label = form->findChild<QLabel*>(QLatin1String(entry.name) + "Label");
        // The order of the casts matters. Check boxes and buttons carry their own caption and must
        // have no separate label; the data-bound edits and combos are tried before the plain Qt
        // classes, which a control derived from them would match as well.
        if (auto* box = qobject_cast<widgets::TDBCheckBox*>(widget)) {
            EXPECT_EQ(label, nullptr);
            EXPECT_EQ(box->text(), ExpectedLabel(*dm, entry));
            EXPECT_EQ(box->DataField(), QLatin1String(entry.column));
            EXPECT_EQ(box->isEnabled(), !groupLocked);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(label, nullptr);
            EXPECT_EQ(button->text(), QString::fromUtf8(entry.label));
            EXPECT_TRUE(button->isEnabled());
        } else {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), ExpectedLabel(*dm, entry));
            // The buddy is what makes the label's shortcut move the focus to the entry, so a label
            // tied to the wrong widget would send the user elsewhere.
            EXPECT_EQ(label->buddy(), widget);
            if (auto* edit = qobject_cast<TDBEdit*>(widget)) {
                EXPECT_EQ(edit->DataField(), QLatin1String(entry.column));
                EXPECT_EQ(edit->DataSource(), dm->EmployeeDS);
                EXPECT_EQ(Locked(edit), groupLocked || alwaysLocked);
            } else if (auto* combo = qobject_cast<TDBComboBox*>(widget)) {
                EXPECT_EQ(combo->DataField(), QLatin1String(entry.column));
                EXPECT_EQ(combo->DataSource(), dm->EmployeeDS);
                EXPECT_TRUE(combo->isEditable());
                EXPECT_EQ(Locked(combo), groupLocked);
            } else if (auto* selector = qobject_cast<QComboBox*>(widget)) {
                EXPECT_FALSE(selector->isEditable());
                EXPECT_EQ(selector->maxVisibleItems(), entry.dropDownCount);
            } else {
                // The user names are plain and always locked.
                auto* plain = qobject_cast<QLineEdit*>(widget);
                ASSERT_NE(plain, nullptr);
                EXPECT_TRUE(plain->isReadOnly() && !White(plain));
            }
        }
        if (entry.picker.name) {
            // form is a QPointer, which has no ->* operator, so the raw pointer is taken first. A
            // picker must follow the lock of its entry; otherwise a date of a locked group could
            // be changed through the button.
            QPushButton* picker = form.data()->*entry.picker.control;
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->objectName(), QLatin1String(entry.picker.name));
            EXPECT_EQ(picker->isEnabled(), !groupLocked);
        }
    }
    for (QPushButton* b : {form->LoadButton, form->ClearButton, form->PasswordButton, form->RemoveIDCardBtn})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The card group reads the form's own data source on the employee's cards.
    EXPECT_EQ(form->DataSource1->DataSet(), dm->EmployeeCardZQ);
    EXPECT_EQ(form->DBEdit1->DataSource(), form->DataSource1);
    EXPECT_TRUE(form->IDCardBtn->isCheckable());
    EXPECT_FALSE(form->IDCardBtn->isChecked());
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

// Builds the expected order from the table, each control followed by its picker, and compares it
// with the focus chain, page by page.
TEST_P(DetailForm, TabRunsThroughEachPageInTheOrderOfTheTable) {
    // A new employee: every group is unlocked, so every entry takes the focus.
    AppendEmployee();
    ShowForm();
    for (TDetailPage page : {TDetailPage::General, TDetailPage::Job}) {
        SCOPED_TRACE(page == TDetailPage::General ? "general" : "job");
        std::vector<QWidget*> expected;
        for (const TDetailEntry& entry : DetailFormEntries()) {
            if (entry.page != page) continue;
            expected.push_back(ControlOf(*form, entry));
            if (entry.picker.name) expected.push_back(form.data()->*entry.picker.control);
        }
        std::vector<QWidget*> seen;
        QWidget* w = expected.front();
        // The chain is circular and also holds labels, page widgets and the inner parts of
        // controls, so widgets outside the expected list are passed over. With A, B, C expected
        // and a chain of A, label, B, C, seen becomes A, B, C and the walk ends at three. It also
        // ends on coming back to the first, so a missing control gives a shorter list, not an
        // endless loop.
        do {
            if (std::find(expected.begin(), expected.end(), w) != expected.end()) seen.push_back(w);
            w = w->nextInFocusChain();
        } while (w != expected.front() && seen.size() < expected.size());
        EXPECT_EQ(seen, expected);
    }
}

// The two employees are stored so that the order of entry and the sorted order differ: 21000 goes
// in before 11000 but must be listed after it. Both have the same vocation, which must appear
// once.
TEST_P(DetailForm, PickListsHoldStoredValuesAndTheSelectorsFollowKeyOrder) {
    const int first = AddEmployee("001", "Petrović");
    const int second = AddEmployee("002", "Jovanović");
    Conn().ExecSQL("UPDATE employee SET zip = '21000', city = 'Novi Sad', vocation = 'Vozač' WHERE employeeid = " +
                   QString::number(first));
    Conn().ExecSQL("UPDATE employee SET zip = '11000', city = 'Beograd', vocation = 'Vozač' WHERE employeeid = " +
                   QString::number(second));
    OpenEmployee(first);
    ShowForm();
    EXPECT_EQ(form->ZipDBCB->Items(), (QStringList{"11000", "21000"}));
    EXPECT_EQ(form->CityDBCB->Items(), (QStringList{"Beograd", "Novi Sad"}));
    EXPECT_EQ(form->VocationDBCB->Items(), (QStringList{"Vozač"}));
    EXPECT_EQ(form->ContractTypeDBCB->Items(), (QStringList{QString::fromUtf8("Neodređeno")}));
    EXPECT_EQ(form->SexDBCB->Items(), (QStringList{QString::fromUtf8("Muški"), QString::fromUtf8("Ženski")}));
    EXPECT_EQ(form->MaritalStatusDBCB->Items(), (QStringList{"Sam", "U braku"}));
    QStringList states, zones;
    for (int i = 0; i < form->WorkingStateCB->count(); ++i) states << form->WorkingStateCB->itemText(i);
    for (int i = 0; i < form->TransportZoneCB->count(); ++i) zones << form->TransportZoneCB->itemText(i);
    EXPECT_EQ(states, (QStringList{"Radi", "Bolovanje", "Otkaz"}));
    // The blank item comes first and stands for no zone. Zone C stands before A and B, so a list
    // sorted by name would fail here.
    EXPECT_EQ(zones, (QStringList{"", "Zona C", "Zona A", "Zona B"}));
    // The shown texts stay the record's.
    EXPECT_EQ(form->ZipDBCB->currentText(), "21000");
}

TEST_P(DetailForm, SelectorsShowTheStoredKeysWithoutTouchingTheRecord) {
    struct Case {
        QVariant state, zone;
        int stateIndex, zoneIndex;
    };
    // The states have keys 1 to 3, so key 3 is index 2. State 0 matches no item and shows the
    // first one. A null zone and zone key 0 both show the blank at index 0, which shifts the real
    // zones by one: zone C, the first by key, is index 1.
    const Case cases[] = {
        {3, zoneB, 2, 3},
        {0, QVariant(), 0, 0},
        {1, 0, 0, 0},
        {2, zoneC, 1, 1},
    };
    const int id = AddEmployee("001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stateIndex * 10 + c.zoneIndex);
        // An empty QVariant is bound for a null zone so that the column really becomes NULL;
        // converting it to a number first would store 0, which is another case in the table.
        Conn().ExecSQL("UPDATE employee SET workingstateid = :s, employeetransportzoneid = :z WHERE employeeid = " +
                           QString::number(id),
                       {{"s", c.state}, {"z", c.zone.isNull() ? QVariant() : QVariant(c.zone.toLongLong())}});
        OpenEmployee(id);
        ShowForm();
        EXPECT_EQ(form->WorkingStateCB->currentIndex(), c.stateIndex);
        EXPECT_EQ(form->TransportZoneCB->currentIndex(), c.zoneIndex);
        // Setting the index while the form loads must not count as the user's choice. Otherwise
        // the dataset would go into edit, Apply would be enabled, and closing an untouched form
        // would ask about saving.
        EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsBrowse);
        EXPECT_FALSE(form->CustomApply->isEnabled());
        CloseForm();
        EXPECT_TRUE(form.isNull()) << "a closed form is released";
    }
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

TEST_P(DetailForm, PickingAStateOrAZoneStoresItsKeyAndTheBlankZoneStoresNull) {
    const int id = AddStampedEmployee();
    OpenEmployee(id);
    ShowForm();
    QComboBox* states = form->WorkingStateCB;
    QComboBox* zones = form->TransportZoneCB;
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand with the same index.
    states->setCurrentIndex(1);
    emit states->activated(1);
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm->EmployeeZQworkingstateid->AsInteger(), 2);
    zones->setCurrentIndex(2);
    emit zones->activated(2);
    EXPECT_EQ(dm->EmployeeZQemployeetransportzoneid->AsInteger(), zoneA);
    form->ActionList->Execute(form->CustomApply);
    EXPECT_EQ(Text("SELECT employeetransportzoneid FROM employee"), QString::number(zoneA));
    EXPECT_EQ(Text("SELECT workingstateid FROM employee"), "2");

    // The form is still open after the first Apply, so this is a second edit of the same record.
    // The blank item must clear the key to NULL and not store 0, which is checked both in the
    // field and in the table.
    zones->setCurrentIndex(0);
    emit zones->activated(0);
    EXPECT_TRUE(dm->EmployeeZQemployeetransportzoneid->IsNull());
    form->ActionList->Execute(form->CustomApply);
    EXPECT_EQ(Text("SELECT employeetransportzoneid FROM employee"), QString());
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

// An appended record has no earlier stamps to protect, so opening it stamps all three groups with
// today's date and user 7, and leaves them unlocked. Apply is enabled at once, even with nothing
// typed, because the dataset is already in insert.
TEST_P(DetailForm, ANewEmployeeOpensWithEveryGroupStampedByTheCurrentUserAndUnlocked) {
    AppendEmployee();
    ShowForm();
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsInsert);
    for (db::TField* date : {static_cast<db::TField*>(dm->EmployeeZQnamedetailchangedate),
                             static_cast<db::TField*>(dm->EmployeeZQcontactdetailchangedate),
                             static_cast<db::TField*>(dm->EmployeeZQbankdetailchangedate)})
        EXPECT_EQ(date->AsDate(), hrtest::kToday) << date->FieldName().toStdString();
    for (db::TField* user : {static_cast<db::TField*>(dm->EmployeeZQnamedetailchangeuserid),
                             static_cast<db::TField*>(dm->EmployeeZQcontactdetailchangeuserid),
                             static_cast<db::TField*>(dm->EmployeeZQbankdetailchangeuserid)})
        EXPECT_EQ(user->AsInteger(), 7) << user->FieldName().toStdString();
    for (QLineEdit* name :
         {form->NameDetailChangeDateEdit, form->ContactDetailChangeDateEdit, form->BankDetailChangeDateEdit})
        EXPECT_EQ(name->text(), QString::fromUtf8("Marko Marković"));
    for (const TDetailEntry& entry : DetailFormEntries()) {
        if (auto* edit = qobject_cast<TDBEdit*>(ControlOf(*form, entry))) {
            // The stamp dates stay locked even here; they are set by the program and are not
            // typed.
            EXPECT_EQ(Locked(edit), entry.role == TDetailRole::StampDate) << entry.name;
        }
    }
    EXPECT_TRUE(form->ActiveDBCB->isEnabled());
    EXPECT_TRUE(form->BirthDateButton->isEnabled());
    EXPECT_TRUE(form->CustomApply->isEnabled());
    EXPECT_EQ(form->WorkingStateCB->currentIndex(), 0);
    EXPECT_EQ(form->TransportZoneCB->currentIndex(), 0);
    EXPECT_EQ(form->CodeDBE->text(), "001");
    // Equal texts alone would also pass with two blank edits, so the next check requires that
    // there is a text.
    EXPECT_EQ(form->DBEdit19->text(), form->DBEdit31->text());
    EXPECT_FALSE(form->DBEdit19->text().isEmpty());
}

// The names are found from the stored user ids: 8 and 7 are known, while 99 gives an empty name
// and no message. Showing the stamps must leave the dataset in browse, since reading an employee
// is not an edit.
TEST_P(DetailForm, AnExistingEmployeeShowsItsStampsAndTheirUsersWithEveryGroupLocked) {
    OpenEmployee(AddStampedEmployee());
    ShowForm();
    EXPECT_EQ(form->BankDetailChangeDateEdit->text(), QString::fromUtf8("Jelena Jovanović"));
    EXPECT_EQ(form->NameDetailChangeDateEdit->text(), QString::fromUtf8("Marko Marković"));
    EXPECT_EQ(form->ContactDetailChangeDateEdit->text(), QString()) << "user 99 is nobody";
    EXPECT_EQ(form->DBEdit31->text(), dm->EmployeeZQbankdetailchangedate->Text());
    EXPECT_FALSE(form->DBEdit31->text().isEmpty());
    EXPECT_FALSE(form->NameDetailsUnlocked() || form->ContactDetailsUnlocked() || form->BankDetailsUnlocked());
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsBrowse);
}

TEST_P(DetailForm, TheBankStampUnlocksExactlyTheBankEntriesAndCancelDiscardsIt) {
    const int id = AddStampedEmployee();
    // Set before the click, because the stamp takes the user who is current. The stored bank user
    // is 8 already, so the user alone would not show a new stamp; the date does, moving from
    // 2023-05-01 to today.
    console->Security->CurrentUserId = 8;
    OpenEmployee(id);
    ShowForm();
    QTest::mouseClick(form->BankDetailChangeDateButton, Qt::LeftButton);
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm->EmployeeZQbankdetailchangedate->AsDate(), hrtest::kToday);
    EXPECT_EQ(dm->EmployeeZQbankdetailchangeuserid->AsInteger(), 8);
    EXPECT_EQ(form->BankDetailChangeDateEdit->text(), QString::fromUtf8("Jelena Jovanović"));
    const std::vector<TDBEdit*> bank = {form->BankAccountDBE,          form->BankNameDBE,
                                        form->BankPaymentCodeDBE,      form->VoluntaryPensionBankAccountDBE,
                                        form->VoluntaryPensionNameDBE, form->VoluntaryPensionPaymentCodeDBE};
    // The loop compares each edit and combo on the general page with the list of bank entries. The
    // count is needed as well: a bank entry absent from the table would never be visited, and only
    // the total of six reveals that.
    int unlocked = 0;
    for (const TDetailEntry& entry : DetailFormEntries()) {
        if (entry.page != TDetailPage::General) continue;
        QWidget* w = ControlOf(*form, entry);
        bool open;
        if (auto* edit = qobject_cast<TDBEdit*>(w))
            open = !Locked(edit);
        else if (auto* combo = qobject_cast<TDBComboBox*>(w))
            open = !Locked(combo);
        else
            continue;
        if (open) ++unlocked;
        const bool isBank = std::find(bank.begin(), bank.end(), w) != bank.end();
        EXPECT_EQ(open, isBank) << entry.name;
    }
    EXPECT_EQ(unlocked, 6);
    EXPECT_FALSE(form->ActiveDBCB->isEnabled());
    // The stamp keeps the day only: evening and morning give the same date.
    EXPECT_EQ(dm->EmployeeZQbankdetailchangedate->Value().toDate(), hrtest::kToday);

    // Cancel drops the stamp together with the unlocking and asks nothing. The old date and user
    // must still be in the table, and the reopened form must start locked, so neither part of the
    // click survives.
    QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    ProcessDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Text("SELECT bankdetailchangeuserid FROM employee"), "8");
    // Only the first ten characters, the date itself, are compared, so a time part in the engine's
    // text does not matter.
    EXPECT_EQ(Text("SELECT bankdetailchangedate FROM employee").left(10), "2023-05-01");
    OpenEmployee(id);
    ShowForm();
    EXPECT_FALSE(form->BankDetailsUnlocked());
    EXPECT_TRUE(Locked(form->BankNameDBE));
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

TEST_P(DetailForm, APickerStartsAtTodayWritesTheChoiceAndACancelledOneChangesNothing) {
    const int id = AddStampedEmployee();
    Conn().ExecSQL("UPDATE employee SET graduationdate = :d", {{"d", QDate(2001, 6, 30)}});
    OpenEmployee(id);
    ShowForm();
    std::vector<QDate> starts;
    bool confirm = false;
    // Takes the place of the date window. The hook receives the starting date by reference and
    // returns whether the user confirmed, so starts records one date for each picker that really
    // opened.
    host::TScopedHook<host::TGetDateHook> picker(host::SetGetDateHook, [&](QDate& date) {
        starts.push_back(date);
        if (confirm) date = QDate(2010, 7, 1);
        return confirm;
    });
    // Not confirmed yet: the record stays in browse with its stored date. The field holds
    // 2001-06-30, so the check at the end also proves that a picker starts at today and not at the
    // field's value.
    QTest::mouseClick(form->GraduationDateButton, Qt::LeftButton);
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm->EmployeeZQgraduationdate->AsDate(), QDate(2001, 6, 30));

    confirm = true;
    struct Case {
        QPushButton* button;
        db::TField* field;
    };
    for (const Case& c : {Case{form->GraduationDateButton, dm->EmployeeZQgraduationdate},
                          Case{form->WorkingFromDateButton, dm->EmployeeZQworkingfromdate},
                          Case{form->WorkingToDateButton, dm->EmployeeZQworkingtodate}}) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(c.field->AsDate(), QDate(2010, 7, 1)) << c.field->FieldName().toStdString();
    }
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsEdit);
    // The name group's two pickers work only once it is unlocked.
    QTest::mouseClick(form->BirthDateButton, Qt::LeftButton);
    // One cancelled picker and three confirmed ones make four. The click on the disabled birth
    // date button adds none; after the name group is unlocked, two more make six.
    EXPECT_EQ(starts.size(), 4u);
    QTest::mouseClick(form->NameDetailChangeDateButton, Qt::LeftButton);
    QTest::mouseClick(form->BirthDateButton, Qt::LeftButton);
    QTest::mouseClick(form->StartWorkingDateButton, Qt::LeftButton);
    EXPECT_EQ(dm->EmployeeZQbirthdate->AsDate(), QDate(2010, 7, 1));
    EXPECT_EQ(dm->EmployeeZQstartworkingdate->AsDate(), QDate(2010, 7, 1));
    ASSERT_EQ(starts.size(), 6u);
    for (const QDate& start : starts) EXPECT_EQ(start, hrtest::kToday);
}

// Apply and OK store in the same way but differ in what follows: Apply leaves the form open for
// further work and is disabled again, OK closes it. The second edit shows that the record can be
// changed again after an Apply.
TEST_P(DetailForm, ApplyIsEnabledWhileTheRecordIsChangedAndStoresItInPlace) {
    const int id = AddStampedEmployee();
    OpenEmployee(id);
    ShowForm();
    EXPECT_FALSE(form->ApplyButton->isEnabled());
    form->DBEdit33->setFocus();
    Type(form->DBEdit33, "Gimnazija");
    // The enabled state is worked out when the actions are updated. Asking for that here makes the
    // check independent of when the event loop would do it.
    form->ActionList->UpdateActions();
    EXPECT_TRUE(form->ApplyButton->isEnabled());
    QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
    form->ActionList->UpdateActions();
    EXPECT_FALSE(form->ApplyButton->isEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Text("SELECT schoolname FROM employee"), "Gimnazija");

    // OK stores and closes without asking.
    Type(form->DBEdit34, QString::fromUtf8("Opšti"));
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ProcessDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Text("SELECT educationalprofile FROM employee"), QString::fromUtf8("Opšti"));
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

TEST_P(DetailForm, TheCloseQueryAsksOnlyForAChangedRecordAndEachAnswerDoesWhatItSays) {
    const int id = AddStampedEmployee();
    const QString question = host::HostText(host::CMN_SAVE_CHANGES_PROMT);
    struct Case {
        host::TModalResult answer;
        bool staysOpen;
        const char* stored;
    };
    // The three cases share one employee, so Yes comes last: it is the only one that stores, and
    // run earlier it would leave a vocation where the other cases expect none. Each case first
    // closes an unchanged record to show that no question comes.
    for (const Case& c : {Case{host::TModalResult::Cancel, true, ""}, Case{host::TModalResult::No, false, ""},
                          Case{host::TModalResult::Yes, false, "Vozač"}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Boxes.clear();
        OpenEmployee(id);
        ShowForm();
        CloseForm();
        EXPECT_TRUE(form.isNull()) << "an unchanged record closes without a question";
        EXPECT_TRUE(Boxes.empty());

        OpenEmployee(id);
        ShowForm();
        form->VocationDBCB->setFocus();
        Type(form->VocationDBCB->lineEdit(), QString::fromUtf8("Vozač"));
        Answer = c.answer;
        CloseForm();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].text, question);
        EXPECT_EQ(Boxes[0].buttons, host::TMsgDlgButtons::YesNoCancel);
        EXPECT_EQ(!form.isNull(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsEdit);
            EXPECT_EQ(form->VocationDBCB->currentText(), QString::fromUtf8("Vozač"));
            // Answer is still Cancel, so closing with the edit pending would keep the form open
            // again. Dropping the edit first lets it close without a question and leaves nothing
            // over for the next case.
            dm->EmployeeZQ->Cancel();
            CloseForm();
        }
        EXPECT_EQ(Text("SELECT vocation FROM employee"), QString::fromUtf8(c.stored));
    }
}

// Nothing is typed, yet the question comes, because an appended record counts as changed from the
// start. No must take the dataset out of insert as well, or the unsaved record would remain in it
// after the form is gone.
TEST_P(DetailForm, NoWhenClosingANewEmployeeDiscardsTheAppendedRecord) {
    AppendEmployee();
    ShowForm();
    Answer = host::TModalResult::No;
    CloseForm();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsBrowse);
}

TEST_P(DetailForm, ARefusedPostKeepsTheFormOpenWithEveryEnteredValue) {
    AppendEmployee();
    ShowForm();
    Type(form->FirstnameDBE, "Mila");
    Type(form->PIDDBE, "0101990710018");
    Type(form->CommunityCodeDBCB->lineEdit(), "101");
    Type(form->DBEdit33, "Gimnazija");
    // No last name: the rules refuse the post.
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ProcessDeletes();
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_THAT(Boxes[0].text.toStdString(), HasSubstr("Prezime"));
    // The refused post must leave the record in insert. A return to browse would lose the typed
    // values and leave the user with nothing to correct.
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->FirstnameDBE->text(), "Mila");
    EXPECT_EQ(form->DBEdit33->text(), "Gimnazija");
    EXPECT_EQ(dm->EmployeeZQfirstname->AsString(), "Mila");

    // Yes in the close query with the same refusal stays open too.
    Boxes.clear();
    Answer = host::TModalResult::Yes;
    CloseForm();
    ASSERT_FALSE(form.isNull());
    // Two boxes are expected: the question whether to save, then the refusal. Yes may close the
    // form only once the record has been stored.
    EXPECT_EQ(Boxes.size(), 2u) << BoxTexts().toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);

    // Only the missing value is added; the rest is what was typed before the two refusals, so
    // storing now proves that they kept it.
    Type(form->LastnameDBE, QString::fromUtf8("Ilić"));
    Boxes.clear();
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ProcessDeletes();
    EXPECT_TRUE(form.isNull()) << BoxTexts().toStdString();
    EXPECT_EQ(Text("SELECT lastname FROM employee WHERE firstname = 'Mila'"), QString::fromUtf8("Ilić"));
}

// One box says everything; the cursor lands in the first problem's entry, on its page.
TEST_P(DetailForm, ARefusedPostListsEveryProblemOnceAndPutsTheCursorInTheFirst) {
    AppendEmployee();
    ShowForm();
    Type(form->FirstnameDBE, "Mila");
    Type(form->PIDDBE, "0101990710024");
    form->PageControl->setCurrentWidget(form->JobTS);
    form->DBEdit13->setFocus();
    // Typing goes in at the cursor, so the present text is selected first and the zero replaces
    // it.
    form->DBEdit13->selectAll();
    Type(form->DBEdit13, "0");
    struct Step {
        const char* what;
        QWidget* fix;  // typed into before OK
        const char* text;
        QWidget* page;
        QWidget* entry;
        const char* box;
    };
    // Each step mends one problem and expects the box to list the rest: three, then two, then one.
    // The cursor follows the first problem left, so it moves from the general page to the job
    // page. A single problem is shown as a plain sentence, without the heading and the bullets.
    const Step steps[] = {
        {"no last name, a zero coefficient, no municipality code", nullptr, "", form->GeneralTS, form->LastnameDBE,
         "Zapis nije sačuvan:\n• Polje 'Prezime' je obavezno.\n• Vrednost polja 'Koeficient' nije ispravna.\n"
         "• Polje 'Šifra opš.' je obavezno."},
        {"the last name given", form->LastnameDBE, "Ilić", form->JobTS, form->DBEdit13,
         "Zapis nije sačuvan:\n• Vrednost polja 'Koeficient' nije ispravna.\n• Polje 'Šifra opš.' je obavezno."},
        {"the coefficient given", form->DBEdit13, "1", form->JobTS, form->CommunityCodeDBCB,
         "Polje 'Šifra opš.' je obavezno."},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.fix) {
            form->PageControl->setCurrentWidget(form->ImageTS);
            if (auto* edit = qobject_cast<QLineEdit*>(step.fix)) edit->selectAll();
            Type(step.fix, QString::fromUtf8(step.text));
        }
        // Going to the picture page first, which holds none of the faulty entries, means the page
        // checked afterwards can only have been chosen by the refusal.
        form->PageControl->setCurrentWidget(form->ImageTS);
        Boxes.clear();
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        ProcessDeletes();
        ASSERT_FALSE(form.isNull());
        ASSERT_EQ(Boxes.size(), 1u) << BoxTexts().toStdString();
        EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
        EXPECT_EQ(Boxes[0].text.toStdString(), step.box);
        EXPECT_EQ(form->PageControl->currentWidget(), step.page);
        // The form's own focus widget is used because it is known even when the window is not the
        // active one. In an editable combo the focus may sit in the inner line edit, so a
        // descendant of the expected entry is accepted too.
        QWidget* focused = form->focusWidget();
        EXPECT_TRUE(focused == step.entry || step.entry->isAncestorOf(focused))
            << (focused ? focused->objectName().toStdString() : "nothing");
    }
    EXPECT_EQ(dm->EmployeeZQ->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);

    // A doubtful number the clerk does not keep: asked once, the cursor in the number.
    Type(form->CommunityCodeDBCB->lineEdit(), "101");
    form->PIDDBE->selectAll();
    Type(form->PIDDBE, "123");
    // Starts on the job page, so finding the general page in front afterwards shows that answering
    // No moved the user back to the number.
    form->PageControl->setCurrentWidget(form->JobTS);
    Boxes.clear();
    Answer = host::TModalResult::No;
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ProcessDeletes();
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(Boxes.size(), 1u) << BoxTexts().toStdString();
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Confirmation);
    EXPECT_EQ(form->PageControl->currentWidget(), form->GeneralTS);
    EXPECT_EQ(form->focusWidget(), form->PIDDBE);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);
    // Kept: stored as entered.
    Answer = host::TModalResult::Yes;
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ProcessDeletes();
    EXPECT_TRUE(form.isNull()) << BoxTexts().toStdString();
    EXPECT_EQ(Text("SELECT personalidentificator FROM employee WHERE firstname = 'Mila'"), "123");
}

// Two limits are enforced at different moments: the width already while typing, the code page only
// when the record is stored.
TEST_P(DetailForm, TextOutsideTheCodePageOrOverTheWidthIsRefusedWithTheFieldsLabel) {
    const int id = AddStampedEmployee();
    OpenEmployee(id);
    ShowForm();
    // The entry takes no more than the column's width.
    EXPECT_EQ(form->DBEdit33->maxLength(), 50);
    // Of 60 characters typed, the entry keeps 50, so text that is too long never reaches the
    // field.
    Type(form->DBEdit33, QString(60, 'x'));
    EXPECT_EQ(form->DBEdit33->text().size(), 50);
    // Drops the long text, so that the refusal below can only come from the other entry.
    dm->EmployeeZQ->Cancel();

    form->DBEdit34->setFocus();
    // Cyrillic letters have no place in code page 1250. The record must be refused with the
    // field's label in the message, not stored with replacement characters, and the text stays in
    // the entry to be corrected.
    Type(form->DBEdit34, QString::fromUtf8("Жарко"));
    form->ActionList->UpdateActions();
    QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_THAT(Boxes.back().text.toStdString(), HasSubstr("Obrazovni profil"));
    EXPECT_EQ(Text("SELECT educationalprofile FROM employee"), QString());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->DBEdit34->text(), QString::fromUtf8("Жарко"));
}

TEST_P(DetailForm, OpenEmployeeShowsANewModalFormEachTimeAndReleasesIt) {
    const int id = AddStampedEmployee();
    auto snapin = host::MakeIntf<THResourcesSnapin>(console.get());
    std::vector<QPointer<QWidget>> shown;
    for (int round = 0; round < 2; ++round) {
        // OpenEmployee runs the form modally and returns only when it is closed, so the check has
        // to be queued beforehand; the timer fires inside the modal loop. It must also close
        // whatever window it finds there, or the test would never go on.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Kept as a QPointer, which turns null when the widget is destroyed. That is how the
            // later check knows that each form was released.
            shown.emplace_back(modal);
            if (auto* detail = qobject_cast<THResourcesDetailForm*>(modal)) {
                EXPECT_EQ(detail->LastnameDBE->text(), QString::fromUtf8("Petrović"));
                detail->reject();
            } else if (modal) {
                modal->close();
            }
        });
        snapin->OpenEmployee(id);
        ProcessDeletes();
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].isNull() && shown[1].isNull()) << "each form is released when it closes";
    // No such employee: no form.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    const int listed = dm->EmployeeZQ->RecordCount();
    snapin->OpenEmployee(id + 100);
    // No modal loop ran for the unknown id, so the queued timer may still be waiting. It has to
    // fire here, while the local it refers to exists and before the result is read.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    // The list stays on the employee opened before.
    EXPECT_EQ(dm->EmployeeZQ->RecordCount(), listed);
    EXPECT_EQ(dm->EmployeeZQ->FieldByName("employeeid").AsInteger(), id);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back().text, QStringLiteral("Nema zaposlenog sa ID %1.").arg(id + 100));
}

TEST_P(DetailForm, PreviousEarningsStoreTheNewEmployeeFirstThenShowItsRows) {
    // Another employee with one earnings row: a window that did not filter by employee would show
    // 1 row where 0 is expected.
    const int other = AddStampedEmployee();
    Conn().ExecSQL(
        "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
        "workinghourprice) VALUES (" +
        QString::number(other) + ", 2019, 5, 160, 1600, 10)");
    AppendEmployee();
    ShowForm();
    Type(form->LastnameDBE, QString::fromUtf8("Ilić"));
    Type(form->FirstnameDBE, "Mila");
    Type(form->PIDDBE, "0101990710024");
    Type(form->CommunityCodeDBCB->lineEdit(), "101");

    QString shown;
    // -1 means that the timer never found the window, which keeps that case apart from a true
    // count of 0. Both counts are taken while the window is open, which proves that the employee
    // was stored before it appeared and not after.
    int storedWhenShown = -1, rowsShown = -1;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* values = qobject_cast<TEmployeePreviousAverageValueForm*>(modal)) {
            shown = values->objectName();
            storedWhenShown = Count("SELECT COUNT(*) FROM employee WHERE firstname = 'Mila'");
            rowsShown = dm->EmployeePreviousAverageValueZQ->RecordCount();
        }
        if (modal) modal->close();
    });
    QTest::mouseClick(form->PreviousAverageValuesButton, Qt::LeftButton);
    ProcessDeletes();
    EXPECT_FALSE(shown.isEmpty()) << "the previous-earnings window showed";
    EXPECT_EQ(storedWhenShown, 1);
    EXPECT_EQ(rowsShown, 0) << "another employee's rows are not shown";
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
    ASSERT_FALSE(form.isNull());

    // A refused apply (no last name) opens no window and keeps what was typed.
    form->LastnameDBE->setFocus();
    // The last name is cleared by keys, as a user would do it, which makes the record invalid
    // again although it was stored a moment ago.
    form->LastnameDBE->selectAll();
    QTest::keyClick(form->LastnameDBE, Qt::Key_Backspace);
    // Typed at the end of the existing Mila, this gives Milana. The form must keep Milana after
    // the refusal while the table still has Mila, so the two names tell the edit and the stored
    // row apart.
    Type(form->FirstnameDBE, "na");
    bool opened = false;
    QTimer::singleShot(0, [&] {
        // The detail form itself may be the active modal widget; only another window would mean
        // that the earnings were opened.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != form) {
            opened = true;
            modal->close();
        }
    });
    QTest::mouseClick(form->PreviousAverageValuesButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(Boxes.empty());
    EXPECT_EQ(form->FirstnameDBE->text(), "Milana");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE firstname = 'Mila'"), 1);
}

OVINTRA_INSTANTIATE_ENGINES(DetailForm);
OVINTRA_INSTANTIATE_SQLITE(DetailFormLayout);

// --- a server lost during Apply ----------------------------------------------------------

TEST(DetailFormServerLoss, ApplyShowsTheLossKeepsTheEditAndStoresOnceTheServerIsBack) {
    OVINTRA_REQUIRE_ENGINE(db::Engine::MySQL);
    // A server of its own, because the test stops and restarts it, which would break the work of
    // others on a shared one.
    ovintra::test::TPrivateMariaDb server;
    ASSERT_TRUE(server.Start());
    {
        // This connection names no database, since it has to create the one used below. It lives
        // only in this block; the settings then reuse the same address with the database filled
        // in.
        auto admin = db::TZConnection::FromUrl(server.Url());
        admin->ExecSQL("CREATE DATABASE detail_loss DEFAULT CHARACTER SET cp1250");
    }
    db::ConnectionSettings settings = db::ConnectionSettings::Parse(server.Url());
    settings.database = "detail_loss";
    db::TZConnection conn(settings);
    hostdb::CreateSchema(conn);
    conn.ExecSQL("INSERT INTO workingstate (workingstateid, code, description) VALUES (1, 'RA', 'Radi')");
    // The employee is complete, so the rules have nothing to refuse and the only thing that can
    // fail in the first Apply is the lost server.
    conn.ExecSQL(
        "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
        "workingfromdate, workingtodate, startworkingdate) VALUES ('001', 'Ana', 'Ras', '0101990710018', "
        "'101', 'Stalno', :d, :d, :d)",
        {{"d", QDate(2020, 1, 1)}});

    std::vector<host::TMessageBoxRequest> boxes;
    host::TScopedHook<host::TMessageBoxHook> hook(host::SetMessageBoxHook, [&](const host::TMessageBoxRequest& r) {
        boxes.push_back(r);
        return host::TModalResult::Cancel;
    });
    THResourcesDM dm;
    dm.SetZConnection(&conn);
    // The form finds its data through the global HResourcesDM, so the pointer must be set to this
    // local module before a form is created.
    FreeHResourcesDM();  // in place of the one the module made when it was loaded
    HResourcesDM = &dm;
    // The query must supply WorkingYears as well as the table's columns. The employee was inserted
    // without a working state, and the LEFT JOIN makes sure that a row with no matching state is
    // still returned.
    dm.EmployeeZQ->SetSQL(
        "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
        "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid WHERE e.code = '001'");
    dm.EmployeeZQ->Open();
    {
        QPointer<THResourcesDetailForm> form = new THResourcesDetailForm();
        form->show();
        hrtest::Type(form->DBEdit33, "Gimnazija");

        // The server goes away after the text is typed and before Apply, so the loss hits the
        // storing itself. One error box must appear and the dataset must stay in edit with the
        // text, ready for a second try.
        ASSERT_TRUE(server.Stop());
        form->ActionList->UpdateActions();
        QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Error);
        EXPECT_FALSE(boxes[0].text.isEmpty());
        EXPECT_EQ(dm.EmployeeZQ->State(), TDataSetState::dsEdit);
        EXPECT_EQ(form->DBEdit33->text(), "Gimnazija");

        // The same connection object, form and edit are used after the restart, so the second
        // Apply has to get through without the user reopening or retyping anything.
        ASSERT_TRUE(server.Start());
        boxes.clear();
        form->ActionList->UpdateActions();
        QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
        EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        EXPECT_EQ(dm.EmployeeZQ->State(), TDataSetState::dsBrowse);
        // The form was created with new and has no parent, so it is deleted here, while the data
        // module it works on still exists.
        delete form.data();
    }
    // Grouping shows both what was stored and how often: one group with the typed school and a
    // count of 1. A second row or a leftover old value would appear as a higher count or as
    // another group.
    auto cursor = conn.OpenCursor("SELECT schoolname, COUNT(*) FROM employee GROUP BY schoolname");
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(std::string(cursor->Text(0)), "Gimnazija");
    EXPECT_EQ(cursor->Int64(1), 1);
    EXPECT_FALSE(cursor->Next());
    // The module is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    HResourcesDM = nullptr;
}

}  // namespace
