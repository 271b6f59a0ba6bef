/*
 * Builds and runs the modal form for one employee. CreateEntryPages generates most controls from a
 * table and binds them to the shared data module's employee row; further pages add the photo, the
 * card data and the history. FormCreate then fills the pick lists and loads the photo and card
 * row, so it needs the controls to exist already. Edits stay pending in the dataset until
 * CustomApply posts them or a cancel drops them, and closing with pending edits asks first.
 * Change-tracked groups start locked, and stamping one writes date and user into the record and
 * unlocks its entries. The photo bypasses the dataset: its own statements run at once, keyed by
 * the employee, which is why pending edits are posted before it changes.
 */
#include "hresources/detail/HResourcesDetailUnit.h"

#include "host/Clock.h"
#include "host/ErrorDisplay.h"
#include "host/FileDialogs.h"
#include "host/GetDate.h"
#include "host/MessageBoxes.h"
#include "host/ProtectedData.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/DetailFormEntries.h"
#include "hresources/detail/DetailFormGrid.h"
#include "hresources/detail/DetailFormRights.h"
#include "hresources/detail/DetailHistoryPage.h"
#include "hresources/detail/EmployeePhoto.h"
#include "hresources/detail/PersonnelCard.h"
#include "hresources/history/EmployeePreviousAverageValueUnit.h"
#include "hresources/identity/EmployeePassword.h"
#include "hresources/identity/TIDCardBinding.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "hresources/service/LengthOfService.h"
#include "platform/db/TDataSource.h"
#include "platform/widgets/LockedLook.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TDBCheckBox.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"
#include "platform/widgets/TDBText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <span>
#include <system_error>
#include <type_traits>
#include <variant>

namespace ovintra::hresources {

using db::TDataSetState;
using widgets::TDBCheckBox;
using widgets::TDBComboBox;
using widgets::TDBEdit;

// A change-tracked group as the entry table lays it out: its stamp's fields, its user's name and what its
// stamp unlocks.
struct THResourcesDetailForm::TChangeGroup {
    // The two fields and the user edit stay null until CreateEntryPages meets the group's stamp
    // entries. StampGroup uses all three unchecked, so each group needs a StampDate and a
    // StampUser entry in the table.
    db::TField* dateField = nullptr;
    db::TField* userField = nullptr;
    QLineEdit* userEdit = nullptr;
    std::vector<TDBEdit*> edits;
    std::vector<TDBComboBox*> combos;
    // Check boxes and date picker buttons, which are disabled as a whole; edits and combos take
    // SetLocked instead.
    std::vector<QWidget*> enabled;
    QPushButton* stampButton = nullptr;
    QString caption;  // DetailGroupCaption
    // Written by LockGroup and read by the three ...Unlocked() methods.
    bool unlocked = false;
};

namespace {

db::TZConnection& Connection() { return db::RequireConnection(DM().ZConnection()); }

// A record being inserted counts as edited too, so posting, cancelling and the question on closing
// treat new and changed employees alike.
bool Editing(const db::TDataSet& dataSet) {
    return dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so without this Enter in an entry could click
    // one of them.
    button->setAutoDefault(false);
    return button;
}

// The "..." beside a date entry.
QPushButton* NewPickerButton(QWidget* parent, const char* name) {
    QPushButton* button = NewButton(parent, name, QStringLiteral("..."));
    // Measured from the font, so the dots still fit when the user's font is larger.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    return button;
}

// For text that is bound to no field, such as the name of the user who made a change; the form
// sets it by code.
QLineEdit* NewPlainEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    widgets::ApplyLockedLook(edit, true);
    return edit;
}

// Null reads as 0, which the callers below treat as no working state, no zone or no user.
int Integer(const db::TField& field) { return field.IsNull() ? 0 : field.AsInteger(); }

// Slot 0 belongs to the enumerator with value 1. A value of 0 would wrap to the largest
// std::size_t, and FGroups.at() would throw, so callers sort out TDetailGroup::None first.
std::size_t GroupIndex(TDetailGroup group) { return static_cast<std::size_t>(group) - 1; }

}  // namespace

// --- construction ---------------------------------------------------------------------

THResourcesDetailForm::THResourcesDetailForm(QWidget* parent) : TCustomDetailForm(parent) {
    setObjectName(QStringLiteral("HResourcesDetailForm"));
    setWindowTitle(QStringLiteral("Detalji o zaposlenom"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Serves the card query alone; the generated entries and the name texts use the data module's
    // EmployeeDS.
    DataSource1 = new db::TDataSource(DM().EmployeeCardZQ, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    // All pages come before FormCreate, which fills their controls and, for a new employee,
    // already stamps groups and applies rights. The rights are applied once more at the end so
    // that they have the last word on what is open.
    CreateEntryPages();
    CreateImagePage();
    CreateIdentificationPage();
    AddHistoryPage(*this);
    PrintCardButton = NewButton(BottomPanel, "PrintCardButton", QStringLiteral("Štampaj karton"));
    // The cast relies on the bottom panel having a box layout; position 0 puts the button ahead of
    // those already there.
    static_cast<QBoxLayout*>(BottomPanel->layout())->insertWidget(0, PrintCardButton);
    GuardedConnect(PrintCardButton, &QPushButton::clicked, this, [this] { PrintCardButtonClick(); });
    FormCreate();
    ApplyDetailFormRights(*this);
}

// Defined here because FGroups holds TChangeGroup, whose full definition exists only in this file.
THResourcesDetailForm::~THResourcesDetailForm() = default;

namespace {

// The Qt parent owns the widget; the form keeps a plain pointer and must not delete it.
template <class W>
W* NewBound(QWidget* parent, const char* name, db::TDataSource* source, const char* column) {
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->SetDataSource(source);
    widget->SetDataField(QLatin1String(column));
    return widget;
}

TDBCheckBox* NewCheck(QWidget* parent, const char* name, db::TDataSource* source, const char* column,
                      const QString& caption) {
    auto* box = NewBound<TDBCheckBox>(parent, name, source, column);
    box->setText(caption);
    return box;
}

QGridLayout* NewPageGrid(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // Takes the spare height, so the rows stay together at the top of a tall page.
    outer->addStretch(1);
    return grid;
}

}  // namespace

// Walks the entry table once, in order. For each entry it finds the field and label, decides
// whether the control shares a cell, creates the control by its type, stores it in the form's
// member, and registers it with its change group. Table order is therefore layout order and
// creation order.
void THResourcesDetailForm::CreateEntryPages() {
    JobTS = new QWidget;
    JobTS->setObjectName(QStringLiteral("JobTS"));
    PageControl->addTab(JobTS, QStringLiteral("Detalji posla"));
    THResourcesDM& dm = DM();
    db::TDataSource* ds = dm.EmployeeDS;
    TDetailFormGrid generalGrid(NewPageGrid(GeneralTS), 3);
    TDetailFormGrid jobGrid(NewPageGrid(JobTS), 3);
    // All slots exist before the loop because entries reach their group by index, in whatever
    // order the table names them.
    FGroups.resize(kDetailGroupCount);

    const std::span<const TDetailEntry> entries = DetailFormEntries();
    QWidget* cell = nullptr;  // the cell the check boxes marked SameCell share
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TDetailEntry& entry = entries[i];
        QWidget* page = entry.page == TDetailPage::General ? GeneralTS : JobTS;
        TDetailFormGrid& grid = entry.page == TDetailPage::General ? generalGrid : jobGrid;
        if (entry.marks & detail_mark::LineBefore) grid.AddLine();
        if (entry.marks & detail_mark::NewRow) grid.EndRow();
        db::TField* field = entry.column ? &dm.EmployeeZQ->FieldByName(QLatin1String(entry.column)) : nullptr;
        // The table's own label wins, then the field's display label, then nothing. The star for a
        // required entry is added to whichever was chosen.
        QString label = entry.label ? QString::fromUtf8(entry.label) : field ? field->DisplayLabel() : QString();
        if (entry.marks & detail_mark::Required) label += QLatin1Char('*');

        // SameCell marks an entry that joins the one before it, so the cell has to be opened one
        // entry early. With A unmarked and B and C marked, A sees B's mark and creates the cell, B
        // joins it, and C joins it and closes it because nothing follows. The table's first entry
        // must not carry the mark, as no cell exists yet.
        const bool sharesNext = i + 1 < entries.size() && (entries[i + 1].marks & detail_mark::SameCell);
        const bool inCell = sharesNext || (entry.marks & detail_mark::SameCell);
        if (sharesNext && !(entry.marks & detail_mark::SameCell)) {
            cell = new QWidget(page);
            // The layout installs itself on the widget, which is how cell->layout() finds it
            // below. Zero margins keep the shared cell in line with its neighbours.
            new QHBoxLayout(cell);
            cell->layout()->setContentsMargins(0, 0, 0, 0);
            grid.Add(QString(), cell);
        }
        QWidget* parent = inCell ? cell : page;
        TChangeGroup* group = entry.group == TDetailGroup::None ? nullptr : &FGroups.at(GroupIndex(entry.group));
        // The stamp's own date, user and button belong to the group but not to its lock: the
        // button has to work while the group is locked.
        const bool locksWithGroup = group && entry.role == TDetailRole::Entry;

        // The control, kept where the table says; a caption-less grid label for buttons and check boxes.
        QWidget* control = nullptr;
        QString gridLabel = label;
        // The table holds a pointer to a form member, in a variant with one alternative per
        // control type. The lambda is instantiated for each alternative, and the type of the
        // member selects the branch, so an entry cannot create a control that its member could not
        // hold.
        std::visit(
            [&](auto member) {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                Control* made;
                if constexpr (std::is_same_v<Control, TDBCheckBox>) {
                    made = NewCheck(parent, entry.name, ds, entry.column, label);
                    gridLabel.clear();
                    if (locksWithGroup) group->enabled.push_back(made);
                } else if constexpr (std::is_same_v<Control, QPushButton>) {
                    made = NewButton(parent, entry.name, label);
                    gridLabel.clear();
                    if (entry.handler)
                        GuardedConnect(made, &QPushButton::clicked, this, [this, h = entry.handler] { (this->*h)(); });
                    if (entry.role == TDetailRole::StampButton) {
                        // LockGroup uses the button and the caption for its hints, so every group
                        // needs one StampButton entry.
                        group->stampButton = made;
                        group->caption = QString::fromUtf8(DetailGroupCaption(entry.group));
                    }
                } else if constexpr (std::is_same_v<Control, QComboBox>) {
                    made = new widgets::TComboBox(parent);
                    made->setObjectName(QLatin1String(entry.name));
                    made->setEditable(false);
                    made->setMaxVisibleItems(entry.dropDownCount);
                    // activated is emitted for a choice by the user, not for setCurrentIndex, so
                    // FormCreate can position the lists without putting the record into edit.
                    if (entry.handler)
                        GuardedConnect(made, &QComboBox::activated, this, [this, h = entry.handler] { (this->*h)(); });
                } else if constexpr (std::is_same_v<Control, QLineEdit>) {
                    made = NewPlainEdit(parent, entry.name);
                    if (entry.role == TDetailRole::StampUser) {
                        // This edit is not bound: the field holds the user's id, while ShowStamp
                        // and StampGroup put the name into the edit.
                        group->userField = field;
                        group->userEdit = made;
                    }
                } else {
                    made = NewBound<Control>(parent, entry.name, ds, entry.column);
                    if (entry.role == TDetailRole::StampDate) {
                        group->dateField = field;
                        // Locked apart from the group's lock: the date changes through the stamp
                        // button, not by typing, even when the group is open.
                        made->SetLocked(true);
                    }
                    if (locksWithGroup) {
                        // Whatever reaches this branch and is no TDBEdit goes into combos, so
                        // another bound control type with a group would not compile until it gets
                        // a branch of its own.
                        if constexpr (std::is_same_v<Control, TDBEdit>)
                            group->edits.push_back(made);
                        else
                            group->combos.push_back(made);
                    }
                }
                this->*member = made;
                control = made;
            },
            entry.control);

        QPushButton* picker = nullptr;
        if (entry.picker.name) {
            picker = NewPickerButton(page, entry.picker.name);
            this->*entry.picker.control = picker;
            GuardedConnect(picker, &QPushButton::clicked, this, [this, h = entry.picker.click] { (this->*h)(); });
            // The picker writes the field through ChangeDateField, past the edit, so locking the
            // edit alone would leave the date changeable.
            if (locksWithGroup) group->enabled.push_back(picker);
        }
        if (inCell) {
            cell->layout()->addWidget(control);
            // The last control of the cell adds the stretch, which keeps the shared controls
            // together on the left.
            if (!sharesNext) static_cast<QHBoxLayout*>(cell->layout())->addStretch(1);
        } else {
            grid.Add(gridLabel, control, picker);
        }
    }

    // Locking waits for the end of the loop because a group's button and caption may come later in
    // the table than its entries.
    for (TChangeGroup& group : FGroups) LockGroup(group, true);
}

// Switches all entries of a group and rewrites their hints in one go, so that the lock, the flag
// and the text cannot disagree. It opens every entry regardless of the user's rights; StampGroup
// applies those again afterwards.
void THResourcesDetailForm::LockGroup(TChangeGroup& group, bool locked) {
    for (TDBEdit* e : group.edits) e->SetLocked(locked);
    for (TDBComboBox* c : group.combos) c->SetLocked(locked);
    for (QWidget* w : group.enabled) w->setEnabled(!locked);
    group.unlocked = !locked;
    // A locked entry says which button unlocks it, on hover and in the status line when it has the cursor.
    const QString hint =
        locked ? QStringLiteral("Zaključano: %1 otključava dugme „%2“ pored datuma promene.")
                     .arg(group.caption.left(1).toUpper() + group.caption.mid(1), group.stampButton->text())
               : QString();
    // For an unlocked group the text is empty, which removes the hint set while it was locked.
    auto tell = [&](QWidget* w) {
        w->setToolTip(hint);
        w->setStatusTip(hint);
    };
    for (TDBEdit* e : group.edits) tell(e);
    for (TDBComboBox* c : group.combos) tell(c);
    for (QWidget* w : group.enabled) tell(w);
    const QString stamp =
        QStringLiteral("Otključava %1 za izmenu i upisuje današnji datum i vas kao korisnika koji ih menja.")
            .arg(group.caption);
    group.stampButton->setToolTip(stamp);
    group.stampButton->setStatusTip(stamp);
    // The cursor may already be in a widget whose hint has just changed, and no focus change
    // follows that would refresh the line.
    if (QWidget* focused = focusWidget()) StatusLabel->setText(focused->statusTip());
}

void THResourcesDetailForm::CreateImagePage() {
    ImageTS = new QWidget;
    ImageTS->setObjectName(QStringLiteral("ImageTS"));
    PageControl->addTab(ImageTS, QStringLiteral("Slika"));
    auto* layout = new QGridLayout(ImageTS);

    ImagePanel = new QFrame(ImageTS);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(ImagePanel);
    panelLayout->setContentsMargins(ImagePanel->frameWidth(), ImagePanel->frameWidth(), ImagePanel->frameWidth(),
                                    ImagePanel->frameWidth());
    Image = new QLabel(ImagePanel);
    Image->setObjectName(QStringLiteral("Image"));
    // The size is the largest picture accepted, 250 x 300, so any accepted photo fits unscaled and
    // a smaller one sits in the top left corner.
    Image->setFixedSize(kPhotoMaxWidth, kPhotoMaxHeight);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image->setScaledContents(false);
    panelLayout->addWidget(Image);
    // The panel spans rows 0 to 2 with the names beside it in rows 0 and 1; the buttons go below
    // it in row 3.
    layout->addWidget(ImagePanel, 0, 0, 3, 1, Qt::AlignLeft | Qt::AlignTop);

    db::TDataSource* ds = DM().EmployeeDS;
    DBText1 = NewBound<widgets::TDBText>(ImageTS, "DBText1", ds, "lastname");
    DBText2 = NewBound<widgets::TDBText>(ImageTS, "DBText2", ds, "firstname");
    for (widgets::TDBText* text : {DBText1, DBText2}) {
        QFont bold = text->font();
        bold.setBold(true);
        // The fractional size is used because the result often is one: 9 points become 11.25.
        bold.setPointSizeF(bold.pointSizeF() * 1.25);
        text->setFont(bold);
    }
    layout->addWidget(DBText1, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(DBText2, 1, 1, Qt::AlignLeft | Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    LoadButton = NewButton(ImageTS, "LoadButton", QStringLiteral("Učitaj..."));
    ClearButton = NewButton(ImageTS, "ClearButton", QStringLiteral("Očisti"));
    buttons->addWidget(LoadButton);
    buttons->addWidget(ClearButton);
    buttons->addStretch(1);
    layout->addLayout(buttons, 3, 0);
    layout->setColumnStretch(1, 1);
    // Row 2 takes the slack beside the picture and row 4 the slack below the buttons, so the names
    // stay at the top and the buttons close to the picture.
    layout->setRowStretch(2, 1);
    layout->setRowStretch(4, 1);

    GuardedConnect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    GuardedConnect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
}

void THResourcesDetailForm::CreateIdentificationPage() {
    TimerTS = new QWidget;
    TimerTS->setObjectName(QStringLiteral("TimerTS"));
    PageControl->addTab(TimerTS, QStringLiteral("Identifikacija"));
    auto* layout = new QVBoxLayout(TimerTS);

    RFIDGB = new QGroupBox(QStringLiteral("RFID kartica"), TimerTS);
    RFIDGB->setObjectName(QStringLiteral("RFIDGB"));
    TDetailFormGrid card(new QGridLayout(RFIDGB), 3);
    DBEdit1 = NewBound<TDBEdit>(RFIDGB, "DBEdit1", DataSource1, "name");
    card.Add(QStringLiteral("ID kartice"), DBEdit1);
    DBCheckBox3 = NewCheck(RFIDGB, "DBCheckBox3", DataSource1, "active", QStringLiteral("Aktivan"));
    card.Add(QString(), DBCheckBox3);
    DBEdit15 = NewBound<TDBEdit>(RFIDGB, "DBEdit15", DataSource1, "comment");
    card.Add(QStringLiteral("Komentar"), DBEdit15);
    // The card row is only displayed on this page, so its three controls are closed regardless of
    // rights or change groups.
    DBEdit1->SetLocked(true);
    DBEdit15->SetLocked(true);
    DBCheckBox3->SetReadOnly(true);
    layout->addWidget(RFIDGB);

    SmartCardGB = new QGroupBox(QStringLiteral("Smart kartica"), TimerTS);
    SmartCardGB->setObjectName(QStringLiteral("SmartCardGB"));
    auto* smart = new QHBoxLayout(SmartCardGB);
    PasswordButton = NewButton(SmartCardGB, "PasswordButton", QStringLiteral("Lozinka..."));
    IDCardBtn = NewButton(SmartCardGB, "IDCardBtn", QStringLiteral("Postavi ID karticu"));
    IDCardBtn->setCheckable(true);
    RemoveIDCardBtn = NewButton(SmartCardGB, "RemoveIDCardBtn", QStringLiteral("Otkaži ID karticu"));
    for (QPushButton* button : {PasswordButton, IDCardBtn, RemoveIDCardBtn})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 28);
    smart->addWidget(PasswordButton);
    smart->addWidget(IDCardBtn);
    smart->addWidget(RemoveIDCardBtn);
    smart->addStretch(1);
    layout->addWidget(SmartCardGB);
    layout->addStretch(1);

    // IDCardBtn and RemoveIDCardBtn belong to the card binding made by FormCreate.
    GuardedConnect(PasswordButton, &QPushButton::clicked, this, [this] { PasswordButtonClick(); });
}

// --- form creation and closing --------------------------------------------------------------

void THResourcesDetailForm::FormCreate() {
    // The employee dataset must already stand on its record or be in insert state: the list
    // positions, the stamps, the photo and the card query are all taken from it.
    THResourcesDM& dm = DM();
    db::TZQuery& employee = *dm.EmployeeZQ;

    struct TPickList {
        QComboBox* combo;
        const char* column;
        const char* table;
        const char* key;
    };
    const TPickList pickLists[] = {
        {ZipDBCB, "zip", "employee", ""},
        {CityDBCB, "city", "employee", ""},
        {BirthPlaceDBCB, "birthplace", "employee", ""},
        {ContractTypeDBCB, "contracttype", "employee", ""},
        {VocationDBCB, "vocation", "employee", ""},
        {ForeignVocationDBCB, "foreignvocation", "employee", ""},
        {VocationCodeDBCB, "vocationcode", "employee", ""},
        {EducationDBCB, "education", "employee", ""},
        {EducationCodeDBCB, "educationcode", "employee", ""},
        {OrganizationUnitDBCB, "organizationunit", "employee", ""},
        {SubOrganizationUnitDBCB, "suborganizationunit", "employee", ""},
        {WorkingStateCB, "description", "workingstate", "workingstateid"},
        {CommunityDBCB, "community", "employee", ""},
        {CommunityPaymentCodeDBCB, "communitypaymentcode", "employee", ""},
        {CommunityCodeDBCB, "communitycode", "employee", ""},
        {TransportZoneCB, "name", "employeetransportzone", "employeetransportzoneid"},
        {OfficePaymentCodeDBCB, "officepaymentcode", "employee", ""},
        {CommunityWorkCodeDBCB, "communityworkcode", "employee", ""},
    };
    // Position 0 of the zone list stands for no zone.
    TransportZoneCB->addItem(QString());
    for (const TPickList& pick : pickLists) {
        // Other employees' protected values are no pick list for a user who may not see them.
        if (!dm.Access().ProtectedView && host::IsProtectedEmployeeColumn(QLatin1String(pick.column))) continue;
        // The combo is held as the common base class, and the cast tells the two kinds apart. A
        // bound list gets its items replaced as a whole; a plain one is only added to.
        if (auto* bound = qobject_cast<TDBComboBox*>(pick.combo)) {
            QStringList items = bound->Items();
            dm.GetFieldValues(QLatin1String(pick.column), QLatin1String(pick.table), items, true, QString(),
                              QLatin1String(pick.key));
            bound->SetItems(items);
        } else {
            QStringList items;
            for (int i = 0; i < pick.combo->count(); ++i) items << pick.combo->itemText(i);
            // GetFieldValues is expected to append to the list it is given. The zone list starts
            // with its blank, so before is 1, and a result of blank, A, B adds just A and B.
            // Adding the whole result would repeat the blank.
            const qsizetype before = items.size();
            dm.GetFieldValues(QLatin1String(pick.column), QLatin1String(pick.table), items, true, QString(),
                              QLatin1String(pick.key));
            pick.combo->addItems(items.mid(before));
        }
    }

    SexDBCB->SetItems({ResText(SEX_M_CAP), ResText(SEX_F_CAP)});
    MaritalStatusDBCB->SetItems({ResText(MARITAL_N_CAP), ResText(MARITAL_Y_CAP)});

    // Positions only: the record is not touched.
    const int workingState = Integer(*dm.EmployeeZQworkingstateid);
    // Position follows from the id, which requires ids running from 1 without gaps in list order:
    // id 3 selects position 2. A null id reads as 0 and selects position 0 as well.
    WorkingStateCB->setCurrentIndex(workingState == 0 ? 0 : workingState - 1);
    const int zone = Integer(*dm.EmployeeZQemployeetransportzoneid);
    // Zone ids carry no such assumption: the data module looks up the position, and position 0
    // stays for no zone.
    TransportZoneCB->setCurrentIndex(zone == 0 ? 0 : dm.GetEmployeeTransportZoneIndex(zone));

    // A new employee gets all these stamps at once, so the groups are open from the start. For an
    // existing one only the names of the last users are shown, and the groups stay locked.
    if (employee.State() == TDataSetState::dsInsert) {
        NameDetailChangeDateButtonClick();
        ContactDetailChangeDateButtonClick();
        BankDetailChangeDateButtonClick();
    } else {
        for (const TChangeGroup& group : FGroups) ShowStamp(*group.userField, group.userEdit);
    }

    OpenImage();

    db::TZQuery& cards = *dm.EmployeeCardZQ;
    // The query belongs to the shared data module and may still be open for another employee. The
    // parameter has to be set before Open to take effect.
    if (cards.Active()) cards.Close();
    cards.ParamByName(QStringLiteral("idemployee")).SetAsInteger(EmployeeId());
    cards.Open();
    cards.First();

    // Without a reader, or without the PC/SC service, the form works on without binding.
    // Its reader thread is all that can fail to start.
    try {
        FIDCardBinding = new TIDCardBinding(employee, IDCardBtn, RemoveIDCardBtn, this);
    } catch (const std::system_error&) {
        // The form then runs with a null binding, which RemoveIDCardBtnClick tests for. Exceptions
        // of other types still leave the constructor.
        FIDCardBinding = nullptr;
    }
}

// Returns whether the form may close. Without pending edits nothing is asked; any answer other
// than Yes or No keeps the form open with the edits still pending.
bool THResourcesDetailForm::FormCloseQuery() {
    db::TZQuery& employee = *DM().EmployeeZQ;
    if (!Editing(employee)) return true;
    switch (host::AskSaveChanges()) {
    case host::TModalResult::Yes: ExecuteApply(); return true;
    case host::TModalResult::No: employee.Cancel(); return true;
    default: return false;
    }
}

// QDialog's accept() and reject() both end here, so every way of closing passes the question.
// canClose starts as false, so an exception from posting leaves the form open with the user's
// entries.
void THResourcesDetailForm::done(int result) {
    bool canClose = false;
    if (!host::RunGuarded([&] { canClose = FormCloseQuery(); }) || !canClose) return;
    TCustomDetailForm::done(result);
}

void THResourcesDetailForm::closeEvent(QCloseEvent* event) {
    // The close box asks like OK and Cancel do, instead of cancelling silently.
    done(QDialog::Rejected);
    // done() hides the form when closing goes ahead; if it is still visible, closing was refused
    // and the event must not be accepted.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

// --- actions ---------------------------------------------------------------------------------

void THResourcesDetailForm::CustomApplyExecute() {
    db::TZQuery& employee = *DM().EmployeeZQ;
    // In browse state there is nothing to post, so applying twice, or before a photo change
    // without edits, does no harm.
    if (Editing(employee)) employee.Post();
}

void THResourcesDetailForm::CustomApplyUpdate() {
    // The pointer is tested before DM() is called, so the action is simply disabled while there is
    // no data module.
    CustomApply->setEnabled(HResourcesDM && DM().EmployeeZQ->State() != TDataSetState::dsBrowse);
}

void THResourcesDetailForm::CustomCancelExecute() {
    db::TZQuery& employee = *DM().EmployeeZQ;
    // Cancelling first leaves FormCloseQuery nothing to ask about, so this button closes without
    // the save question.
    if (Editing(employee)) employee.Cancel();
    done(QDialog::Rejected);
}

void THResourcesDetailForm::ExecuteApply() { ActionList->Execute(CustomApply); }

// Finds the control for a field by searching the same table that created it, so new entries need
// no extra code here. Only the Entry role matches; stamp fields and fields of other datasets go to
// the base class. The lambda names QWidget* as its return type because std::visit needs the same
// type from every alternative.
QWidget* THResourcesDetailForm::EntryOf(const db::TField& field) const {
    if (field.DataSet() == DM().EmployeeZQ)
        for (const TDetailEntry& entry : DetailFormEntries())
            if (entry.column && entry.role == TDetailRole::Entry && field.FieldName() == QLatin1String(entry.column))
                return std::visit([this](auto member) -> QWidget* { return this->*member; }, entry.control);
    return TCustomDetailForm::EntryOf(field);
}

int THResourcesDetailForm::EmployeeId() const { return Integer(*DM().EmployeeZQemployeeid); }

// --- selectors -------------------------------------------------------------------------------

void THResourcesDetailForm::WorkingStateCBChange() {
    THResourcesDM& dm = DM();
    if (!dm.WorkingStateZQ->Active()) dm.WorkingStateZQ->Open();
    // A text that matches no state leaves the record as it was, without even starting an edit.
    if (!dm.WorkingStateZQ->Locate(QStringLiteral("description"), WorkingStateCB->currentText())) return;
    db::TZQuery& employee = *dm.EmployeeZQ;
    if (employee.State() == TDataSetState::dsBrowse) employee.Edit();
    dm.EmployeeZQworkingstateid->SetAsInteger(dm.WorkingStateZQworkingstateid->AsInteger());
}

void THResourcesDetailForm::TransportZoneCBChange() {
    THResourcesDM& dm = DM();
    if (!dm.EmployeeTransportZoneZQ->Active()) dm.EmployeeTransportZoneZQ->Open();
    // Unlike with the working state, finding nothing counts as a choice: the blank first entry
    // stands for no zone, and the field is then set to null.
    const bool found = dm.EmployeeTransportZoneZQ->Locate(QStringLiteral("name"), TransportZoneCB->currentText());
    db::TZQuery& employee = *dm.EmployeeZQ;
    if (employee.State() == TDataSetState::dsBrowse) employee.Edit();
    if (found)
        dm.EmployeeZQemployeetransportzoneid->SetAsInteger(
            dm.EmployeeTransportZoneZQemployeetransportzoneid->AsInteger());
    else
        dm.EmployeeZQemployeetransportzoneid->Clear();
}

// --- date pickers and change stamps -------------------------------------------------------------

void THResourcesDetailForm::ChangeDateField(db::TDataSet& dataSet, const QString& fieldName) {
    // The dialog opens on today's date, not on the stored one. Edit comes after the confirmation,
    // so a dismissed dialog does not leave the record in edit state.
    QDate date = host::Date();
    if (!host::GetDate(date)) return;
    if (dataSet.State() == TDataSetState::dsBrowse) dataSet.Edit();
    dataSet.FieldByName(fieldName).SetAsDate(date);
}

void THResourcesDetailForm::BirthDateButtonClick() { ChangeDateField(*DM().EmployeeZQ, QStringLiteral("birthdate")); }

void THResourcesDetailForm::StartWorkingDateButtonClick() {
    ChangeDateField(*DM().EmployeeZQ, QStringLiteral("startworkingdate"));
}

void THResourcesDetailForm::GraduationDateButtonClick() {
    ChangeDateField(*DM().EmployeeZQ, QStringLiteral("graduationdate"));
}

void THResourcesDetailForm::WorkingFromDateButtonClick() {
    ChangeDateField(*DM().EmployeeZQ, QStringLiteral("workingfromdate"));
}

void THResourcesDetailForm::WorkingToDateButtonClick() {
    ChangeDateField(*DM().EmployeeZQ, QStringLiteral("workingtodate"));
}

// The stamp is part of the pending edit: it is posted together with the changes it covers and
// dropped with them on cancel. The dataset must be in edit or insert before the fields are set,
// hence the check first.
void THResourcesDetailForm::StampGroup(TChangeGroup& group) {
    THResourcesDM& dm = DM();
    db::TZQuery& employee = *dm.EmployeeZQ;
    if (employee.State() == TDataSetState::dsBrowse) employee.Edit();
    group.dateField->SetAsDate(host::Now().date());
    int userId = -1;
    QString name;
    // With true the call supplies the id and name to stamp; ShowStamp passes false with a stored
    // id and uses just the name.
    dm.GetPublisher(userId, name, true);
    group.userField->SetAsInteger(userId);
    group.userEdit->setText(name);
    LockGroup(group, false);
    // LockGroup has just opened every entry of the group, including those the user's rights may
    // close, so the rights must follow it.
    ApplyDetailFormRights(*this);
}

void THResourcesDetailForm::ShowStamp(db::TField& userField, QLineEdit* edit) {
    int userId = Integer(userField);
    QString name;
    DM().GetPublisher(userId, name, false);
    edit->setText(name);
}

void THResourcesDetailForm::PrintCardButtonClick() {
    PrintPersonnelCard(DM(), [this] { ActionList->Execute(CustomApply); });
}

void THResourcesDetailForm::NameDetailChangeDateButtonClick() {
    StampGroup(FGroups.at(GroupIndex(TDetailGroup::Name)));
}

void THResourcesDetailForm::ContactDetailChangeDateButtonClick() {
    StampGroup(FGroups.at(GroupIndex(TDetailGroup::Contact)));
}

void THResourcesDetailForm::BankDetailChangeDateButtonClick() {
    StampGroup(FGroups.at(GroupIndex(TDetailGroup::Bank)));
}

bool THResourcesDetailForm::NameDetailsUnlocked() const { return FGroups.at(GroupIndex(TDetailGroup::Name)).unlocked; }

bool THResourcesDetailForm::ContactDetailsUnlocked() const {
    return FGroups.at(GroupIndex(TDetailGroup::Contact)).unlocked;
}

bool THResourcesDetailForm::BankDetailsUnlocked() const { return FGroups.at(GroupIndex(TDetailGroup::Bank)).unlocked; }

// --- photo ---------------------------------------------------------------------------------------

void THResourcesDetailForm::ClearImage() {
    // Clears the display and the bytes held, but neither the stored row nor FImageID, so a later
    // SaveImage still updates that row.
    Image->clear();
    FImageData.clear();
}

void THResourcesDetailForm::OpenImage() {
    const TStoredPhoto photo = ReadEmployeePhoto(Connection(), EmployeeId());
    // Kept even when the row is empty or its bytes do not decode, so that the next photo replaces
    // this row instead of adding a second one.
    FImageID = photo.id;
    ClearImage();
    if (photo.id < 0 || photo.data.isEmpty()) return;
    const QImage picture = DecodePhoto(photo.data);
    if (picture.isNull()) return;
    Image->setPixmap(QPixmap::fromImage(picture));
    FImageData = photo.data;
}

// Inserts when no row is known and keeps the new key, so loading two photos in a row gives one
// insert followed by one update.
void THResourcesDetailForm::SaveImage() {
    if (FImageID < 0)
        FImageID = InsertEmployeePhoto(Connection(), EmployeeId(), FImageData);
    else
        UpdateEmployeePhoto(Connection(), EmployeeId(), FImageData);
}

void THResourcesDetailForm::DeleteImage() { DeleteEmployeePhoto(Connection(), EmployeeId()); }

void THResourcesDetailForm::LoadButtonClick() {
    // The photo row is addressed by the employee's key, so a new or changed record is posted
    // first. This happens even if the file dialog is then dismissed.
    ExecuteApply();
    host::TOpenDialogRequest request;
    request.parent = this;
    request.filter = QStringLiteral("JPG slika (*.jpg);;JPEG slika (*.jpeg)");
    const QString path = host::ExecuteOpenDialog(request);
    if (path.isEmpty()) return;
    const TPhotoFile file = LoadPhotoFile(path);
    if (!file.acceptable) {
        ClearImage();
        host::ShowWarning(ResText(BAD_IMG_WRN));
        return;
    }
    // Shown only once stored, so a refused statement leaves the former picture.
    const QByteArray previous = FImageData;
    // SaveImage stores FImageData, so the new bytes must be in place before the call; if it
    // throws, the former bytes return and match the picture still shown.
    FImageData = file.jpeg;
    try {
        SaveImage();
    } catch (...) {
        FImageData = previous;
        throw;
    }
    Image->setPixmap(QPixmap::fromImage(file.image));
}

void THResourcesDetailForm::ClearButtonClick() {
    ExecuteApply();
    ClearImage();
    DeleteImage();
    // Set after the delete, so the next photo is inserted. If the delete throws, the key stays and
    // still names the existing row.
    FImageID = -1;
}

// --- buttons into other parts of the module ----------------------------------------------------------

void THResourcesDetailForm::WorkingYearsButtonClick() { ShowLengthOfService(DM()); }

void THResourcesDetailForm::PreviousWorkingYearsButtonClick() {
    // ExecuteApply is handed over as a callback, so the called function decides when pending edits
    // are posted; the average values below work the same way.
    UpdatePreviousServiceFromHistory(DM(), this, [this] { ExecuteApply(); });
}

void THResourcesDetailForm::PreviousAverageValuesButtonClick() {
    ShowPreviousAverageValues(DM(), this, [this] { ExecuteApply(); });
}

// The namespace is needed: inside this method the plain name finds the member, which hides the
// free function.
void THResourcesDetailForm::PasswordButtonClick() { hresources::PasswordButtonClick(*DM().EmployeeZQ); }

void THResourcesDetailForm::RemoveIDCardBtnClick() {
    if (FIDCardBinding) FIDCardBinding->RemoveIDCardBtnClick();
}

// The form must come from new and is not deleted here: with WA_DeleteOnClose set, QDialog deletes
// it as exec() ends, so the pointer must not be used after that call.
void ShowHResourcesDetailForm() {
    auto* form = new THResourcesDetailForm();
    form->exec();
}

}  // namespace ovintra::hresources
