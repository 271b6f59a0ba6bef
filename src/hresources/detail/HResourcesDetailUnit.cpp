#include "hresources/detail/HResourcesDetailUnit.h"

#include "host/Clock.h"
#include "host/ErrorDisplay.h"
#include "host/FileDialogs.h"
#include "host/GetDate.h"
#include "host/MessageBoxes.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/DetailFormGrid.h"
#include "hresources/detail/EmployeePhoto.h"
#include "hresources/history/EmployeePreviousAverageValueUnit.h"
#include "hresources/identity/EmployeePassword.h"
#include "hresources/identity/TIDCardBinding.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "hresources/service/LengthOfService.h"
#include "platform/db/TDataSource.h"
#include "platform/widgets/LockedLook.h"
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

namespace ovintra::hresources {

using db::TDataSetState;
using widgets::TDBCheckBox;
using widgets::TDBComboBox;
using widgets::TDBEdit;

struct THResourcesDetailForm::TChangeGroup {
    db::TField* dateField;
    db::TField* userField;
    QLineEdit* userEdit;
    std::vector<TDBEdit*> edits;
    std::vector<TDBComboBox*> combos;
    std::vector<QWidget*> enabled;
    bool* unlocked;
};

namespace {

THResourcesDM& DM() {
    if (!HResourcesDM) throw db::DataSetError(QStringLiteral("Modul kadrova nije učitan."));
    return *HResourcesDM;
}

db::TZConnection& Connection() {
    db::TZConnection* connection = DM().ZConnection();
    if (!connection) throw db::DatabaseError(QStringLiteral("Nema veze sa bazom podataka."));
    return *connection;
}

bool Editing(const db::TDataSet& dataSet) {
    return dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The "..." beside a date entry.
QPushButton* NewPickerButton(QWidget* parent, const char* name) {
    QPushButton* button = NewButton(parent, name, QStringLiteral("..."));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    return button;
}

QLineEdit* NewPlainEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    widgets::ApplyLockedLook(edit, true);
    return edit;
}

int Integer(const db::TField& field) { return field.IsNull() ? 0 : field.AsInteger(); }

}  // namespace

// --- construction ---------------------------------------------------------------------

THResourcesDetailForm::THResourcesDetailForm(QWidget* parent) : TCustomDetailForm(parent) {
    setObjectName(QStringLiteral("HResourcesDetailForm"));
    setWindowTitle(QStringLiteral("Detalji o zaposlenom"));
    setAttribute(Qt::WA_DeleteOnClose);
    DataSource1 = new db::TDataSource(DM().EmployeeCardZQ, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    CreateGeneralPage();
    CreateJobPage();
    CreateImagePage();
    CreateIdentificationPage();
    FormCreate();
}

THResourcesDetailForm::~THResourcesDetailForm() = default;

void THResourcesDetailForm::Bind(TDBEdit* edit, const char* column) {
    edit->SetDataSource(DM().EmployeeDS);
    edit->SetDataField(QLatin1String(column));
}

namespace {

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
    outer->addStretch(1);
    return grid;
}

}  // namespace

void THResourcesDetailForm::CreateGeneralPage() {
    QWidget* page = GeneralTS;
    db::TDataSource* ds = DM().EmployeeDS;
    TDetailFormGrid grid(NewPageGrid(page), 3);
    auto edit = [&](const char* name, const char* column) { return NewBound<TDBEdit>(page, name, ds, column); };
    auto combo = [&](const char* name, const char* column) { return NewBound<TDBComboBox>(page, name, ds, column); };

    LastnameDBE = edit("LastnameDBE", "lastname");
    grid.Add(QStringLiteral("Prezime*"), LastnameDBE);
    FirstnameDBE = edit("FirstnameDBE", "firstname");
    grid.Add(QStringLiteral("Ime*"), FirstnameDBE);
    CodeDBE = edit("CodeDBE", "code");
    grid.Add(QStringLiteral("Kod*"), CodeDBE);
    PIDDBE = edit("PIDDBE", "personalidentificator");
    grid.Add(QStringLiteral("JMBG*"), PIDDBE);
    RegCodeDBE = edit("RegCodeDBE", "regcode");
    grid.Add(QStringLiteral("Broj LK"), RegCodeDBE);
    RegCodeIssuerDBE = edit("RegCodeIssuerDBE", "regcodeissuer");
    grid.Add(QStringLiteral("Izdavalac"), RegCodeIssuerDBE);
    StartWorkingDateDBE = edit("StartWorkingDateDBE", "startworkingdate");
    StartWorkingDateButton = NewPickerButton(page, "StartWorkingDateButton");
    grid.Add(QStringLiteral("Datum početka rada"), StartWorkingDateDBE, StartWorkingDateButton);
    SexDBCB = combo("SexDBCB", "sex");
    grid.Add(QStringLiteral("Pol"), SexDBCB);
    BirthDateDBE = edit("BirthDateDBE", "birthdate");
    BirthDateButton = NewPickerButton(page, "BirthDateButton");
    grid.Add(QStringLiteral("Datum rođenja"), BirthDateDBE, BirthDateButton);
    BirthPlaceDBCB = combo("BirthPlaceDBCB", "birthplace");
    grid.Add(QStringLiteral("Mesto rođenja"), BirthPlaceDBCB);
    CitizenshipDBE = edit("CitizenshipDBE", "citizenship");
    grid.Add(QStringLiteral("Državljanstvo"), CitizenshipDBE);
    MaritalStatusDBCB = combo("MaritalStatusDBCB", "maritalstatus");
    grid.Add(QStringLiteral("Bračno st."), MaritalStatusDBCB);
    ChildrenDBE = edit("ChildrenDBE", "children");
    grid.Add(QStringLiteral("Dece"), ChildrenDBE);
    DescriptionDBE = edit("DescriptionDBE", "description");
    grid.Add(QStringLiteral("Opis"), DescriptionDBE);
    ActiveDBCB = NewCheck(page, "ActiveDBCB", ds, "active", QStringLiteral("Aktivan"));
    grid.Add(QString(), ActiveDBCB);
    NameDetailChangeDateButton = NewButton(page, "NameDetailChangeDateButton", QStringLiteral("Promeni"));
    grid.Add(QString(), NameDetailChangeDateButton);
    DBEdit19 = edit("DBEdit19", "namedetailchangedate");
    grid.Add(QStringLiteral("Datum promene"), DBEdit19);
    NameDetailChangeDateEdit = NewPlainEdit(page, "NameDetailChangeDateEdit");
    grid.Add(QStringLiteral("Promenio korisnik"), NameDetailChangeDateEdit);

    grid.AddLine();
    AddressDBE = edit("AddressDBE", "address");
    grid.Add(QStringLiteral("Adresa"), AddressDBE);
    ZipDBCB = combo("ZipDBCB", "zip");
    grid.Add(QStringLiteral("Poštanski br."), ZipDBCB);
    CityDBCB = combo("CityDBCB", "city");
    grid.Add(QStringLiteral("Grad"), CityDBCB);
    PhoneDBE = edit("PhoneDBE", "phone");
    grid.Add(QStringLiteral("Telefon"), PhoneDBE);
    EmailDBE = edit("EmailDBE", "email");
    grid.Add(QStringLiteral("Email"), EmailDBE);
    ContactPersonDBE = edit("ContactPersonDBE", "contactperson");
    grid.Add(QStringLiteral("Kontakt osoba"), ContactPersonDBE);
    ContactRelationshipDBE = edit("ContactRelationshipDBE", "contactrelationship");
    grid.Add(QStringLiteral("Kontakt odnos"), ContactRelationshipDBE);
    ContactPhoneDBE = edit("ContactPhoneDBE", "contactphone");
    grid.Add(QStringLiteral("Kontakt telefon"), ContactPhoneDBE);
    grid.EndRow();
    ContactDetailChangeDateButton = NewButton(page, "ContactDetailChangeDateButton", QStringLiteral("Promeni"));
    grid.Add(QString(), ContactDetailChangeDateButton);
    DBEdit20 = edit("DBEdit20", "contactdetailchangedate");
    grid.Add(QStringLiteral("Datum promene"), DBEdit20);
    ContactDetailChangeDateEdit = NewPlainEdit(page, "ContactDetailChangeDateEdit");
    grid.Add(QStringLiteral("Promenio korisnik"), ContactDetailChangeDateEdit);

    grid.AddLine();
    BankAccountDBE = edit("BankAccountDBE", "account");
    grid.Add(QStringLiteral("Račun u banci"), BankAccountDBE);
    BankNameDBE = edit("BankNameDBE", "bankname");
    grid.Add(QStringLiteral("Banka"), BankNameDBE);
    BankPaymentCodeDBE = edit("BankPaymentCodeDBE", "paymentcode");
    grid.Add(QStringLiteral("Poziv na broj"), BankPaymentCodeDBE);
    VoluntaryPensionBankAccountDBE = edit("VoluntaryPensionBankAccountDBE", "voluntarypensionbankaccount");
    grid.Add(QStringLiteral("Dobr. pen. račun u banci"), VoluntaryPensionBankAccountDBE);
    VoluntaryPensionNameDBE = edit("VoluntaryPensionNameDBE", "voluntarypensionname");
    grid.Add(QStringLiteral("Naziv dobr. pen."), VoluntaryPensionNameDBE);
    VoluntaryPensionPaymentCodeDBE = edit("VoluntaryPensionPaymentCodeDBE", "voluntarypensionpaymentcode");
    grid.Add(QStringLiteral("Dobr. pen. poziv na broj"), VoluntaryPensionPaymentCodeDBE);
    BankDetailChangeDateButton = NewButton(page, "BankDetailChangeDateButton", QStringLiteral("Promeni"));
    grid.Add(QString(), BankDetailChangeDateButton);
    DBEdit31 = edit("DBEdit31", "bankdetailchangedate");
    grid.Add(QStringLiteral("Datum promene"), DBEdit31);
    BankDetailChangeDateEdit = NewPlainEdit(page, "BankDetailChangeDateEdit");
    grid.Add(QStringLiteral("Promenio korisnik"), BankDetailChangeDateEdit);

    THResourcesDM& dm = DM();
    FGroups.push_back({dm.EmployeeZQnamedetailchangedate,
                       dm.EmployeeZQnamedetailchangeuserid,
                       NameDetailChangeDateEdit,
                       {LastnameDBE, FirstnameDBE, CodeDBE, PIDDBE, RegCodeDBE, RegCodeIssuerDBE, StartWorkingDateDBE,
                        BirthDateDBE, CitizenshipDBE, ChildrenDBE, DescriptionDBE},
                       {SexDBCB, BirthPlaceDBCB, MaritalStatusDBCB},
                       {ActiveDBCB, StartWorkingDateButton, BirthDateButton},
                       &FNameUnlocked});
    FGroups.push_back({dm.EmployeeZQcontactdetailchangedate,
                       dm.EmployeeZQcontactdetailchangeuserid,
                       ContactDetailChangeDateEdit,
                       {AddressDBE, PhoneDBE, EmailDBE, ContactPersonDBE, ContactRelationshipDBE, ContactPhoneDBE},
                       {ZipDBCB, CityDBCB},
                       {},
                       &FContactUnlocked});
    FGroups.push_back({dm.EmployeeZQbankdetailchangedate,
                       dm.EmployeeZQbankdetailchangeuserid,
                       BankDetailChangeDateEdit,
                       {BankAccountDBE, BankNameDBE, BankPaymentCodeDBE, VoluntaryPensionBankAccountDBE,
                        VoluntaryPensionNameDBE, VoluntaryPensionPaymentCodeDBE},
                       {},
                       {},
                       &FBankUnlocked});
    for (const TChangeGroup& group : FGroups) {
        for (TDBEdit* e : group.edits) e->SetLocked(true);
        for (TDBComboBox* c : group.combos) c->SetLocked(true);
        for (QWidget* w : group.enabled) w->setEnabled(false);
    }
    for (TDBEdit* stamp : {DBEdit19, DBEdit20, DBEdit31}) stamp->SetLocked(true);

    GuardedConnect(NameDetailChangeDateButton, &QPushButton::clicked, this, [this] { NameDetailChangeDateButtonClick(); });
    GuardedConnect(ContactDetailChangeDateButton, &QPushButton::clicked, this,
                   [this] { ContactDetailChangeDateButtonClick(); });
    GuardedConnect(BankDetailChangeDateButton, &QPushButton::clicked, this, [this] { BankDetailChangeDateButtonClick(); });
    GuardedConnect(BirthDateButton, &QPushButton::clicked, this, [this] { BirthDateButtonClick(); });
    GuardedConnect(StartWorkingDateButton, &QPushButton::clicked, this, [this] { StartWorkingDateButtonClick(); });
}

void THResourcesDetailForm::CreateJobPage() {
    JobTS = new QWidget;
    JobTS->setObjectName(QStringLiteral("JobTS"));
    PageControl->addTab(JobTS, QStringLiteral("Detalji posla"));
    QWidget* page = JobTS;
    db::TDataSource* ds = DM().EmployeeDS;
    TDetailFormGrid grid(NewPageGrid(page), 3);
    auto edit = [&](const char* name, const char* column) { return NewBound<TDBEdit>(page, name, ds, column); };
    auto combo = [&](const char* name, const char* column) { return NewBound<TDBComboBox>(page, name, ds, column); };
    auto selector = [&](const char* name, int dropDownCount) {
        auto* box = new QComboBox(page);
        box->setObjectName(QLatin1String(name));
        box->setEditable(false);
        box->setMaxVisibleItems(dropDownCount);
        return box;
    };

    ContractTypeDBCB = combo("ContractTypeDBCB", "contracttype");
    grid.Add(QStringLiteral("Tip ugovora*"), ContractTypeDBCB);
    VocationDBCB = combo("VocationDBCB", "vocation");
    grid.Add(QStringLiteral("Radno mesto"), VocationDBCB);
    ForeignVocationDBCB = combo("ForeignVocationDBCB", "foreignvocation");
    grid.Add(QStringLiteral("Strano radno mesto"), ForeignVocationDBCB);
    VocationCodeDBCB = combo("VocationCodeDBCB", "vocationcode");
    grid.Add(QStringLiteral("Šifra radnog mesta"), VocationCodeDBCB);
    EducationDBCB = combo("EducationDBCB", "education");
    grid.Add(QStringLiteral("Stručna sprema"), EducationDBCB);
    EducationCodeDBCB = combo("EducationCodeDBCB", "educationcode");
    grid.Add(QStringLiteral("Šifra struč. spr."), EducationCodeDBCB);
    DBEdit33 = edit("DBEdit33", "schoolname");
    grid.Add(QStringLiteral("Naziv škole"), DBEdit33);
    DBEdit34 = edit("DBEdit34", "educationalprofile");
    grid.Add(QStringLiteral("Obrazovni profil"), DBEdit34);
    DBEdit35 = edit("DBEdit35", "graduationdate");
    GraduationDateButton = NewPickerButton(page, "GraduationDateButton");
    grid.Add(QStringLiteral("Datum diplomiranja"), DBEdit35, GraduationDateButton);
    OrganizationUnitDBCB = combo("OrganizationUnitDBCB", "organizationunit");
    grid.Add(QStringLiteral("Organizaciona jed."), OrganizationUnitDBCB);
    SubOrganizationUnitDBCB = combo("SubOrganizationUnitDBCB", "suborganizationunit");
    grid.Add(QStringLiteral("Pod organ. jed."), SubOrganizationUnitDBCB);
    auto* checks = new QWidget(page);
    auto* checksLayout = new QHBoxLayout(checks);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    DBCheckBox2 = NewCheck(checks, "DBCheckBox2", ds, "employer", QStringLiteral("Poslodavac"));
    MinSalDBCB = NewCheck(checks, "MinSalDBCB", ds, "minsalary", QStringLiteral("Min. neto zarada"));
    checksLayout->addWidget(DBCheckBox2);
    checksLayout->addWidget(MinSalDBCB);
    checksLayout->addStretch(1);
    grid.Add(QString(), checks);
    DBEdit10 = edit("DBEdit10", "arrangedsalaryvalue");
    grid.Add(QStringLiteral("Bruto vrednost"), DBEdit10);
    DBEdit14 = edit("DBEdit14", "arrangedpaymentvalue");
    grid.Add(QStringLiteral("Neto vrednost"), DBEdit14);
    DBEdit13 = edit("DBEdit13", "coefficient");
    grid.Add(QStringLiteral("Koeficient"), DBEdit13);
    DBEdit16 = edit("DBEdit16", "netcoefficient");
    grid.Add(QStringLiteral("Neto koef."), DBEdit16);
    DBEdit17 = edit("DBEdit17", "workingfromdate");
    WorkingFromDateButton = NewPickerButton(page, "WorkingFromDateButton");
    grid.Add(QStringLiteral("Datum zaposlenja*"), DBEdit17, WorkingFromDateButton);
    DBEdit6 = edit("DBEdit6", "workingtodate");
    WorkingToDateButton = NewPickerButton(page, "WorkingToDateButton");
    grid.Add(QStringLiteral("Datum prestanka rada*"), DBEdit6, WorkingToDateButton);
    WorkingStateCB = selector("WorkingStateCB", 19);
    grid.Add(QStringLiteral("Radni status*"), WorkingStateCB);
    DBEdit2 = edit("DBEdit2", "previousworkingyears");
    PreviousWorkingYearsButton = NewPickerButton(page, "PreviousWorkingYearsButton");
    grid.Add(QStringLiteral("Pret. godine staža"), DBEdit2, PreviousWorkingYearsButton);
    DBEdit4 = edit("DBEdit4", "previousworkingmonths");
    grid.Add(QStringLiteral("Pret. meseci staža"), DBEdit4);
    DBEdit8 = edit("DBEdit8", "previousworkingdays");
    grid.Add(QStringLiteral("Pret. dani staža"), DBEdit8);
    WorkingYearsButton = NewButton(page, "WorkingYearsButton", QStringLiteral("Radni staž"));
    grid.Add(QString(), WorkingYearsButton);
    grid.EndRow();
    CommunityCodeDBCB = combo("CommunityCodeDBCB", "communitycode");
    grid.Add(QStringLiteral("Šifra opš.*"), CommunityCodeDBCB);
    CommunityDBCB = combo("CommunityDBCB", "community");
    grid.Add(QStringLiteral("Opština"), CommunityDBCB);
    CommunityPaymentCodeDBCB = combo("CommunityPaymentCodeDBCB", "communitypaymentcode");
    grid.Add(QStringLiteral("Poziv na broj opš."), CommunityPaymentCodeDBCB);
    DBEdit18 = edit("DBEdit18", "averagesalaryvalue");
    PreviousAverageValuesButton = NewPickerButton(page, "PreviousAverageValuesButton");
    grid.Add(QStringLiteral("Prosečna zarada"), DBEdit18, PreviousAverageValuesButton);
    TransportZoneCB = selector("TransportZoneCB", 20);
    grid.Add(QStringLiteral("Zona prevoza"), TransportZoneCB);
    OfficePaymentCodeDBCB = combo("OfficePaymentCodeDBCB", "officepaymentcode");
    grid.Add(QStringLiteral("Poziv na broj poslovnice"), OfficePaymentCodeDBCB);
    CommunityWorkCodeDBCB = combo("CommunityWorkCodeDBCB", "communityworkcode");
    grid.Add(QStringLiteral("Šifra opš. rada"), CommunityWorkCodeDBCB);
    DBEdit25 = edit("DBEdit25", "employmenttype");
    grid.Add(QStringLiteral("Vrsta zaposlenja"), DBEdit25);

    GuardedConnect(GraduationDateButton, &QPushButton::clicked, this, [this] { GraduationDateButtonClick(); });
    GuardedConnect(WorkingFromDateButton, &QPushButton::clicked, this, [this] { WorkingFromDateButtonClick(); });
    GuardedConnect(WorkingToDateButton, &QPushButton::clicked, this, [this] { WorkingToDateButtonClick(); });
    GuardedConnect(WorkingStateCB, &QComboBox::activated, this, [this] { WorkingStateCBChange(); });
    GuardedConnect(TransportZoneCB, &QComboBox::activated, this, [this] { TransportZoneCBChange(); });
    GuardedConnect(PreviousWorkingYearsButton, &QPushButton::clicked, this, [this] { PreviousWorkingYearsButtonClick(); });
    GuardedConnect(WorkingYearsButton, &QPushButton::clicked, this, [this] { WorkingYearsButtonClick(); });
    GuardedConnect(PreviousAverageValuesButton, &QPushButton::clicked, this,
                   [this] { PreviousAverageValuesButtonClick(); });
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
    Image->setFixedSize(kPhotoMaxWidth, kPhotoMaxHeight);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image->setScaledContents(false);
    panelLayout->addWidget(Image);
    layout->addWidget(ImagePanel, 0, 0, 3, 1, Qt::AlignLeft | Qt::AlignTop);

    db::TDataSource* ds = DM().EmployeeDS;
    DBText1 = NewBound<widgets::TDBText>(ImageTS, "DBText1", ds, "lastname");
    DBText2 = NewBound<widgets::TDBText>(ImageTS, "DBText2", ds, "firstname");
    for (widgets::TDBText* text : {DBText1, DBText2}) {
        QFont bold = text->font();
        bold.setBold(true);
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
        if (auto* bound = qobject_cast<TDBComboBox*>(pick.combo)) {
            QStringList items = bound->Items();
            dm.GetFieldValues(QLatin1String(pick.column), QLatin1String(pick.table), items, true, QString(),
                              QLatin1String(pick.key));
            bound->SetItems(items);
        } else {
            QStringList items;
            for (int i = 0; i < pick.combo->count(); ++i) items << pick.combo->itemText(i);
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
    WorkingStateCB->setCurrentIndex(workingState == 0 ? 0 : workingState - 1);
    const int zone = Integer(*dm.EmployeeZQemployeetransportzoneid);
    TransportZoneCB->setCurrentIndex(zone == 0 ? 0 : dm.GetEmployeeTransportZoneIndex(zone));

    if (employee.State() == TDataSetState::dsInsert) {
        NameDetailChangeDateButtonClick();
        ContactDetailChangeDateButtonClick();
        BankDetailChangeDateButtonClick();
    } else {
        ShowStamp(*dm.EmployeeZQbankdetailchangeuserid, BankDetailChangeDateEdit);
        ShowStamp(*dm.EmployeeZQnamedetailchangeuserid, NameDetailChangeDateEdit);
        ShowStamp(*dm.EmployeeZQcontactdetailchangeuserid, ContactDetailChangeDateEdit);
    }

    OpenImage();

    db::TZQuery& cards = *dm.EmployeeCardZQ;
    if (cards.Active()) cards.Close();
    cards.ParamByName(QStringLiteral("idemployee")).SetAsInteger(EmployeeId());
    cards.Open();
    cards.First();

    // Without a reader, or without the PC/SC service, the form works on without binding.
    try {
        FIDCardBinding = new TIDCardBinding(employee, IDCardBtn, RemoveIDCardBtn, this);
    } catch (...) {
        FIDCardBinding = nullptr;
    }
}

bool THResourcesDetailForm::FormCloseQuery() {
    db::TZQuery& employee = *DM().EmployeeZQ;
    if (!Editing(employee)) return true;
    switch (host::AskSaveChanges()) {
    case host::TModalResult::Yes:
        employee.Post();
        return true;
    case host::TModalResult::No:
        employee.Cancel();
        return true;
    default:
        return false;
    }
}

void THResourcesDetailForm::done(int result) {
    bool canClose = false;
    if (!host::RunGuarded([&] { canClose = FormCloseQuery(); }) || !canClose) return;
    TCustomDetailForm::done(result);
}

void THResourcesDetailForm::closeEvent(QCloseEvent* event) {
    // The close box asks like OK and Cancel do, instead of cancelling silently.
    done(QDialog::Rejected);
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

// --- actions ---------------------------------------------------------------------------------

void THResourcesDetailForm::CustomApplyExecute() {
    db::TZQuery& employee = *DM().EmployeeZQ;
    if (Editing(employee)) employee.Post();
}

void THResourcesDetailForm::CustomApplyUpdate() {
    CustomApply->setEnabled(HResourcesDM && HResourcesDM->EmployeeZQ->State() != TDataSetState::dsBrowse);
}

void THResourcesDetailForm::CustomCancelExecute() {
    db::TZQuery& employee = *DM().EmployeeZQ;
    if (Editing(employee)) employee.Cancel();
    done(QDialog::Rejected);
}

void THResourcesDetailForm::ExecuteApply() { ActionList->Execute(CustomApply); }

int THResourcesDetailForm::EmployeeId() const { return Integer(*DM().EmployeeZQemployeeid); }

// --- selectors -------------------------------------------------------------------------------

void THResourcesDetailForm::WorkingStateCBChange() {
    THResourcesDM& dm = DM();
    if (!dm.WorkingStateZQ->Active()) dm.WorkingStateZQ->Open();
    if (!dm.WorkingStateZQ->Locate(QStringLiteral("description"), WorkingStateCB->currentText())) return;
    db::TZQuery& employee = *dm.EmployeeZQ;
    if (employee.State() == TDataSetState::dsBrowse) employee.Edit();
    dm.EmployeeZQworkingstateid->SetAsInteger(dm.WorkingStateZQworkingstateid->AsInteger());
}

void THResourcesDetailForm::TransportZoneCBChange() {
    THResourcesDM& dm = DM();
    if (!dm.EmployeeTransportZoneZQ->Active()) dm.EmployeeTransportZoneZQ->Open();
    const bool found = dm.EmployeeTransportZoneZQ->Locate(QStringLiteral("name"), TransportZoneCB->currentText());
    db::TZQuery& employee = *dm.EmployeeZQ;
    if (employee.State() == TDataSetState::dsBrowse) employee.Edit();
    if (found)
        dm.EmployeeZQemployeetransportzoneid->SetAsInteger(dm.EmployeeTransportZoneZQemployeetransportzoneid->AsInteger());
    else
        dm.EmployeeZQemployeetransportzoneid->Clear();
}

// --- date pickers and change stamps -------------------------------------------------------------

void THResourcesDetailForm::ChangeDateField(db::TDataSet& dataSet, const QString& fieldName) {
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

void THResourcesDetailForm::StampGroup(const TChangeGroup& group) {
    THResourcesDM& dm = DM();
    db::TZQuery& employee = *dm.EmployeeZQ;
    if (employee.State() == TDataSetState::dsBrowse) employee.Edit();
    group.dateField->SetAsDate(host::Now().date());
    int userId = -1;
    QString name;
    dm.GetPublisher(userId, name, true);
    group.userField->SetAsInteger(userId);
    group.userEdit->setText(name);
    for (TDBEdit* edit : group.edits) edit->SetLocked(false);
    for (TDBComboBox* combo : group.combos) combo->SetLocked(false);
    for (QWidget* widget : group.enabled) widget->setEnabled(true);
    *group.unlocked = true;
}

void THResourcesDetailForm::ShowStamp(db::TField& userField, QLineEdit* edit) {
    int userId = Integer(userField);
    QString name;
    DM().GetPublisher(userId, name, false);
    edit->setText(name);
}

void THResourcesDetailForm::NameDetailChangeDateButtonClick() { StampGroup(FGroups.at(0)); }

void THResourcesDetailForm::ContactDetailChangeDateButtonClick() { StampGroup(FGroups.at(1)); }

void THResourcesDetailForm::BankDetailChangeDateButtonClick() { StampGroup(FGroups.at(2)); }

// --- photo ---------------------------------------------------------------------------------------

void THResourcesDetailForm::ClearImage() {
    Image->clear();
    FImageData.clear();
}

void THResourcesDetailForm::OpenImage() {
    const TStoredPhoto photo = ReadEmployeePhoto(Connection(), EmployeeId());
    FImageID = photo.id;
    ClearImage();
    if (photo.id < 0 || photo.data.isEmpty()) return;
    const QImage picture = DecodePhoto(photo.data);
    if (picture.isNull()) return;
    Image->setPixmap(QPixmap::fromImage(picture));
    FImageData = photo.data;
}

void THResourcesDetailForm::SaveImage() {
    if (FImageID < 0)
        FImageID = InsertEmployeePhoto(Connection(), EmployeeId(), FImageData);
    else
        UpdateEmployeePhoto(Connection(), EmployeeId(), FImageData);
}

void THResourcesDetailForm::DeleteImage() { DeleteEmployeePhoto(Connection(), EmployeeId()); }

void THResourcesDetailForm::LoadButtonClick() {
    ExecuteApply();
    host::TOpenDialogRequest request;
    request.parent = this;
    request.filter = QStringLiteral("JPG Image File (*.jpg);;JPEG Image File (*.jpeg)");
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
    FImageID = -1;
}

// --- buttons into other parts of the module ----------------------------------------------------------

void THResourcesDetailForm::WorkingYearsButtonClick() { ShowLengthOfService(DM()); }

void THResourcesDetailForm::PreviousWorkingYearsButtonClick() {
    UpdatePreviousServiceFromHistory(DM(), this, [this] { ExecuteApply(); });
}

void THResourcesDetailForm::PreviousAverageValuesButtonClick() {
    ShowPreviousAverageValues(DM(), this, [this] { ExecuteApply(); });
}

void THResourcesDetailForm::PasswordButtonClick() { hresources::PasswordButtonClick(*DM().EmployeeZQ); }

void THResourcesDetailForm::RemoveIDCardBtnClick() {
    if (FIDCardBinding) FIDCardBinding->RemoveIDCardBtnClick();
}

void ShowHResourcesDetailForm() {
    auto* form = new THResourcesDetailForm();
    form->exec();
}

}  // namespace ovintra::hresources
