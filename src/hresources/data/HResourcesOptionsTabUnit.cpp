#include "hresources/data/HResourcesOptionsTabUnit.h"

#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesSettings.h"
#include "platform/db/DatabaseError.h"
#include "platform/widgets/TSpinEdit.h"

#include "ui_HResourcesOptionsTabUnit.h"

namespace ovintra::hresources {

QPointer<THResourcesOptionsTabFrame> OptionTab;

namespace {

const QString kHResources = QString::fromLatin1(settings::HResources);
const QString kCalculateWorkingYears = QString::fromLatin1(settings::CalculateWorkingYears);
const QString kSC = QString::fromLatin1(settings::SC);
const QString kDLL = QString::fromLatin1(settings::DLL);
const QString kMemAddr = QString::fromLatin1(settings::MEM_ADDR);
const QString kMemSize = QString::fromLatin1(settings::MEM_SIZE);

db::TZConnection* Connection() { return HResourcesDM ? HResourcesDM->ZConnection() : nullptr; }

}  // namespace

THResourcesOptionsTabFrame::THResourcesOptionsTabFrame(QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::THResourcesOptionsTabFrame>()) {
    ui->setupUi(this);
    GeneralGB = ui->GeneralGB;
    CalculateWorkingYearsCB = ui->CalculateWorkingYearsCB;
    SCDLLLE = ui->SCDLLLE;
    Label1 = ui->Label1;
    SCMEMADDRSE = ui->SCMEMADDRSE;
    Label2 = ui->Label2;
    SCMEMSIZESE = ui->SCMEMSIZESE;
    SCMEMADDRSE->SetMinValue(0);
    SCMEMADDRSE->SetMaxValue(1024);
    SCMEMADDRSE->SetValue(0);
    SCMEMSIZESE->SetMinValue(1);
    SCMEMSIZESE->SetMaxValue(100);
    SCMEMSIZESE->SetValue(1);
}

THResourcesOptionsTabFrame::~THResourcesOptionsTabFrame() = default;

void THResourcesOptionsTabFrame::OptionsToControls() {
    bool calculate = false;
    QString dll;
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
}

void THResourcesOptionsTabFrame::ControlsToOptions() {
    db::TZConnection* connection = Connection();
    if (!connection) throw db::DatabaseError(QStringLiteral("Podešavanja nisu upisana: nema veze sa bazom podataka."));
    // All four or none: a refused value must not leave the others half written.
    const bool own = !connection->InTransaction();
    if (own) connection->StartTransaction();
    try {
        host::TDBIniFile ini(connection);
        ini.WriteBool(kHResources, kCalculateWorkingYears, CalculateWorkingYearsCB->isChecked());
        ini.WriteString(kSC, kDLL, SCDLLLE->text());
        ini.WriteInteger(kSC, kMemAddr, SCMEMADDRSE->Value());
        ini.WriteInteger(kSC, kMemSize, SCMEMSIZESE->Value());
    } catch (...) {
        if (own) connection->Rollback();
        throw;
    }
    if (own) connection->Commit();
}

}  // namespace ovintra::hresources
