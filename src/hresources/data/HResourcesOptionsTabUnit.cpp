/*
 * Moves four module settings between the settings store and the controls of one options page.
 * OptionsToControls loads them, and ControlsToOptions checks them and writes them back in one
 * transaction. Both ask Refusal about the user's rights on each call, so the locked look and the
 * refusal to write follow the same rule. Two notes beside the controls react to typing, and
 * CheckValues repeats the path test before anything is stored.
 */
#include "hresources/data/HResourcesOptionsTabUnit.h"

#include "host/RightsLook.h"
#include "host/TDBIniFile.h"
#include "hresources/data/EmployeeAccess.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesSettings.h"
#include "platform/db/DatabaseError.h"
#include "platform/widgets/TSpinEdit.h"

#include "ui_HResourcesOptionsTabUnit.h"

#include <QFileInfo>
#include <QLineEdit>

namespace ovintra::hresources {

// A QPointer becomes null by itself when the frame is destroyed, even if a parent widget deletes
// it.
QPointer<THResourcesOptionsTabFrame> OptionTab;

namespace {

const QString kHResources = QString::fromLatin1(settings::HResources);
const QString kCalculateWorkingYears = QString::fromLatin1(settings::CalculateWorkingYears);
const QString kSC = QString::fromLatin1(settings::SC);
const QString kDLL = QString::fromLatin1(settings::DLL);
const QString kMemAddr = QString::fromLatin1(settings::MEM_ADDR);
const QString kMemSize = QString::fromLatin1(settings::MEM_SIZE);

// Null until the data module exists: loading then falls back to defaults, while saving throws.
db::TZConnection* Connection() { return HResourcesDM ? DM().ZConnection() : nullptr; }

// Why the user may not change the options; empty when allowed.
QString Refusal() {
    // Without a data module Everything() stands in for the user's access; ControlsToOptions still
    // cannot write then, because Connection() is null too.
    return AccessRefusal(HResourcesDM ? DM().Access() : TEmployeeAccess::Everything(), host::rights::kAdmin);
}

// A relative name would be looked up from the working directory or the
// loader's search path; the module loads the library only by an absolute one.
bool UsablePath(const QString& path) { return path.isEmpty() || QFileInfo(path).isAbsolute(); }

QString PathText(const QString& path) {
    return QStringLiteral(
               "SC Dll datoteka „%1“ nije zadata punom putanjom (od korena, npr. /usr/lib/...): "
               "takva biblioteka se ne učitava.")
        .arg(path);
}

// Both numbers come from the column width: a width of 100 characters, for example, would give a
// limit of 50 bytes.
QString SizeLimitText() {
    return QStringLiteral("Najviše %1 bajtova: ID kartice ima dva znaka po bajtu, a čuva se najviše %2 znakova.")
        .arg(settings::MEM_SIZE_MAX)
        .arg(IdStringWidth);
}

}  // namespace

THResourcesOptionsTabFrame::THResourcesOptionsTabFrame(QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::THResourcesOptionsTabFrame>()) {
    // Creates the widgets, so it must run before their pointers are copied into the public members
    // below.
    ui->setupUi(this);
    GeneralGB = ui->GeneralGB;
    CalculateWorkingYearsCB = ui->CalculateWorkingYearsCB;
    SCDLLLE = ui->SCDLLLE;
    SCDLLNoteL = ui->SCDLLNoteL;
    Label1 = ui->Label1;
    SCMEMADDRSE = ui->SCMEMADDRSE;
    Label2 = ui->Label2;
    SCMEMSIZESE = ui->SCMEMSIZESE;
    SCMEMSIZENoteL = ui->SCMEMSIZENoteL;
    SCMEMADDRSE->SetMinValue(0);
    SCMEMADDRSE->SetMaxValue(settings::MEM_ADDR_MAX);
    SCMEMADDRSE->SetValue(0);
    SCMEMSIZESE->SetMinValue(settings::MEM_SIZE_MIN);
    SCMEMSIZESE->SetMaxValue(settings::MEM_SIZE_MAX);
    SCMEMSIZESE->SetValue(settings::MEM_SIZE_MIN);
    SCMEMSIZESE->setToolTip(SizeLimitText());
    // textChanged also fires when setText changes the text, so a path loaded by OptionsToControls
    // updates its note without a further call.
    connect(SCDLLLE, &QLineEdit::textChanged, this, [this] { ShowPathNote(); });
    // textEdited fires for the user's typing only, which is why OptionsToControls calls
    // ShowSizeNote itself. The raw text is parsed as 64 bits, so 3000000000 still brings up the
    // note; text that is not a number counts as 0 and hides it.
    connect(SCMEMSIZESE->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this](const QString& text) {
        bool number = false;
        const qlonglong wanted = text.trimmed().toLongLong(&number);
        ShowSizeNote(number ? wanted : 0);
    });
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
THResourcesOptionsTabFrame::~THResourcesOptionsTabFrame() = default;

void THResourcesOptionsTabFrame::OptionsToControls() {
    bool calculate = false;
    QString dll;
    // These defaults serve twice: as the values without a connection and as the fallback for
    // absent keys.
    int address = settings::MEM_ADDR_DEFAULT;
    int size = settings::MEM_SIZE_DEFAULT;
    if (db::TZConnection* connection = Connection()) {
        const host::TDBIniFile ini(connection);
        calculate = ini.ReadBool(kHResources, kCalculateWorkingYears, false);
        dll = ini.ReadString(kSC, kDLL, QString());
        address = ini.ReadInteger(kSC, kMemAddr, address);
        size = ini.ReadInteger(kSC, kMemSize, size);
    }
    CalculateWorkingYearsCB->setChecked(calculate);
    SCDLLLE->setText(dll);
    SCMEMADDRSE->SetValue(address);
    SCMEMSIZESE->SetValue(size);
    // Takes the number as stored, not the spin box's value, so a stored size above the maximum is
    // reported.
    ShowSizeNote(size);
    const QString refusal = Refusal();
    for (QWidget* control : std::initializer_list<QWidget*>{CalculateWorkingYearsCB, SCDLLLE, SCMEMADDRSE, SCMEMSIZESE})
        host::ShowRefusal(control, refusal);
}

bool THResourcesOptionsTabFrame::Writable() const { return Refusal().isEmpty(); }

void THResourcesOptionsTabFrame::ShowPathNote() {
    const QString path = SCDLLLE->text();
    // An empty path counts as usable, so clearing the entry also clears the note.
    SCDLLNoteL->setText(UsablePath(path) ? QString() : PathText(path));
    SCDLLNoteL->setVisible(!UsablePath(path));
}

void THResourcesOptionsTabFrame::ShowSizeNote(qlonglong wanted) {
    // The maximum itself is still allowed; the note starts one byte above it.
    const bool over = wanted > settings::MEM_SIZE_MAX;
    SCMEMSIZENoteL->setText(over ? QStringLiteral("Veličina %1 je prevelika. %2").arg(wanted).arg(SizeLimitText())
                                 : QString());
    SCMEMSIZENoteL->setVisible(over);
}

void THResourcesOptionsTabFrame::CheckValues() {
    // A read-only page passes unchecked, so a bad stored path does not stop a user who cannot
    // correct it.
    if (!Writable()) return;
    const QString path = SCDLLLE->text();
    if (UsablePath(path)) return;
    // Focus moves before the throw, so the user is left at the entry the message names.
    SCDLLLE->setFocus();
    throw db::ValidationError(PathText(path));
}

void THResourcesOptionsTabFrame::ControlsToOptions() {
    if (!Writable()) return;
    // Runs before the transaction starts, so a refused path leaves nothing to undo.
    CheckValues();
    db::TZConnection* connection = Connection();
    if (!connection) throw db::DatabaseError(QStringLiteral("Podešavanja nisu upisana: nema veze sa bazom podataka."));
    // All four or none: a refused value must not leave the others half written.
    const bool own = !connection->InTransaction();
    // Inside a caller's transaction nothing is begun, committed or rolled back here; the outcome
    // is left to that caller.
    if (own) connection->StartTransaction();
    try {
        host::TDBIniFile ini(connection);
        ini.WriteBool(kHResources, kCalculateWorkingYears, CalculateWorkingYearsCB->isChecked());
        ini.WriteString(kSC, kDLL, SCDLLLE->text());
        ini.WriteInteger(kSC, kMemAddr, SCMEMADDRSE->Value());
        ini.WriteInteger(kSC, kMemSize, SCMEMSIZESE->Value());
    } catch (...) {
        if (own) connection->Rollback();
        // Rethrown after the rollback so the caller learns that the settings were not saved.
        throw;
    }
    if (own) connection->Commit();
}

}  // namespace ovintra::hresources
