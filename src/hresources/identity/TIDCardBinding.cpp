#include "hresources/identity/TIDCardBinding.h"

#include "host/ErrorDisplay.h"
#include "host/MessageBoxes.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/EmployeeLogin.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZQuery.h"

#include <QAbstractButton>

#include <exception>
#include <vector>

namespace ovintra::hresources {

TIDCardBinding::TIDCardBinding(db::TZQuery& employee, QAbstractButton* idCardBtn, QAbstractButton* removeIDCardBtn,
                               QObject* parent)
    : QObject(parent), FEmployee(employee), FIDCardBtn(idCardBtn) {
    if (idCardBtn) {
        idCardBtn->setCheckable(true);
        idCardBtn->setChecked(false);
        host::GuardedConnect(idCardBtn, &QAbstractButton::toggled, this, [this](bool armed) {
            if (armed) IDCardBtnArmed();
        });
    }
    if (removeIDCardBtn)
        host::GuardedConnect(removeIDCardBtn, &QAbstractButton::clicked, this, [this] { RemoveIDCardBtnClick(); });
    host::GuardedConnect(&FPCSCConnector, &pcsc::TPCSCConnector::OnCardInserted, this,
                         [this] { PCSCConnectorCardInserted(); });
    host::GuardedConnect(&FPCSCConnector, &pcsc::TPCSCConnector::OnCardActive, this,
                         [this] { PCSCConnectorCardActive(); });
    host::GuardedConnect(&FPCSCConnector, &pcsc::TPCSCConnector::OnCardRemoved, this,
                         [this] { PCSCConnectorCardRemoved(); });
    // Without the service the watcher keeps waiting for it; the form works either way.
    FPCSCConnector.Init();
    FPCSCConnector.SetReaderNum(0);
    FPCSCConnector.Open();
}

TIDCardBinding::~TIDCardBinding() { FPCSCConnector.Close(); }

bool TIDCardBinding::Armed() const { return FIDCardBtn && FIDCardBtn->isChecked(); }

// Armed, the button waits for a card; without a card library or a reader nothing
// would ever come, so the clerk is told why and the button goes back.
void TIDCardBinding::IDCardBtnArmed() {
    QString missing;
    if (!SCDLLLoaded || !ReadSCMemory)
        missing = QStringLiteral(
            "Biblioteka za čitanje kartice nije učitana. U opcijama modula (Kadrovi, Opcije) "
            "unesite punu putanju do nje, pa ponovo otvorite zaposlenog.");
    else if (FPCSCConnector.ReaderList().isEmpty())
        missing = QStringLiteral(
            "Nije pronađen čitač kartica. Priključite čitač i proverite da li radi usluga "
            "PC/SC (pcscd), pa pokušajte ponovo.");
    if (missing.isEmpty()) {
        FIDCardBtn->setToolTip(QStringLiteral("Prinesite karticu čitaču."));
        return;
    }
    FIDCardBtn->setChecked(false);
    host::ShowWarning(missing);
}

db::TZConnection& TIDCardBinding::Connection() const { return db::RequireConnection(FEmployee.Connection()); }

void TIDCardBinding::PCSCConnectorCardInserted() {
    if (FPCSCConnector.Connected())
        SaveCardID();
    else
        FPCSCConnector.Connect();
}

void TIDCardBinding::PCSCConnectorCardActive() { SaveCardID(); }

void TIDCardBinding::PCSCConnectorCardRemoved() { FPCSCConnector.Disconnect(); }

QString TIDCardBinding::ReadCardID() {
    if (!SCDLLLoaded || !ReadSCMemory) return {};
    // One byte beyond the capacity stays NUL whatever the library writes within it.
    std::vector<char> buffer(IdentifierCapacity + 1, '\0');
    const int length =
        ReadSCMemory(SC_MEM_ADDR, SC_MEM_SIZE, FPCSCConnector.CardHandle(), buffer.data(), IdentifierCapacity);
    if (length <= 0 || length > IdentifierCapacity) return {};
    return QString::fromUtf8(buffer.data(), length);
}

bool TIDCardBinding::EmployeeHasLogin() {
    return hresources::EmployeeHasLogin(Connection(), CurrentEmployeeId(FEmployee));
}

void TIDCardBinding::SaveCardID() {
    if (!Armed()) return;
    if (!EmployeeHasLogin()) {
        host::ShowWarning(ResText(FIRST_PASS_WRN));
        return;
    }
    const QString idstring = ReadCardID();
    if (idstring.isEmpty()) {
        host::ShowError(ResText(ID_READ_ERR));
        return;
    }
    bool stored = false;
    try {
        const TCardWrite written =
            WriteCard(idstring, QStringLiteral("Drugi korisnik je u međuvremenu promenio karticu ovog zaposlenog. "
                                               "Da li ipak želite da vežete ovu karticu?"));
        if (written == TCardWrite::ChangedMeanwhile) return;
        stored = written == TCardWrite::Written;
    } catch (const db::ValidationError& refused) {
        // Refused before the database: the identifier does not fit, which the user can mend in the options.
        host::ShowError(refused.message());
        return;
    } catch (const std::exception&) {
        // Mostly the unique index: the card is bound to another employee.
        host::ShowError(ResText(ID_ERR));
        return;
    }
    if (!stored) {
        // The login row went since the check above.
        host::ShowWarning(ResText(FIRST_PASS_WRN));
        return;
    }
    host::ShowInformation(ResText(ID_SUCC_INF));
}

void TIDCardBinding::RemoveIDCardBtnClick() {
    if (!host::Confirm(ResText(CANCID_CONF))) return;
    if (WriteCard(QVariant(), QStringLiteral("Drugi korisnik je u međuvremenu promenio karticu ovog zaposlenog. "
                                             "Da li ipak želite da je uklonite?")) == TCardWrite::ChangedMeanwhile)
        return;
    host::ShowInformation(ResText(CANCID_SUCC));
}

void TIDCardBinding::RememberCard() {
    try {
        FSeenEmployee = CurrentEmployeeId(FEmployee);
        FSeenCardId = FSeenEmployee > 0 ? EmployeeCardId(Connection(), FSeenEmployee) : QVariant();
        FSeenKnown = true;
    } catch (...) {
        // Read again when the clerk binds or releases; the binding works without it.
        FSeenKnown = false;
    }
}

QVariant TIDCardBinding::SeenCardId() {
    if (!FSeenKnown || FSeenEmployee != CurrentEmployeeId(FEmployee)) RememberCard();
    return FSeenCardId;
}

TCardWrite TIDCardBinding::WriteCard(const QVariant& idstring, const QString& question) {
    const int employeeId = CurrentEmployeeId(FEmployee);
    for (;;) {
        const TCardWrite written = WriteEmployeeCardIdIfUnchanged(Connection(), employeeId, idstring, SeenCardId());
        if (written != TCardWrite::ChangedMeanwhile) {
            if (written == TCardWrite::Written) FSeenCardId = idstring;
            return written;
        }
        // The clerk is told now, so from here on the other card is the one known.
        FSeenCardId = EmployeeCardId(Connection(), employeeId);
        if (!host::Confirm(question)) return TCardWrite::ChangedMeanwhile;
    }
}

}  // namespace ovintra::hresources
