#pragma once

// Binding a smart card to an employee from the detail form's group "Smart
// kartica": the card reader PCSCConnector, the toggle IDCardBtn "Postavi ID
// karticu" that arms the binding while it is down, and RemoveIDCardBtn
// "Otkaži ID karticu".
//
// The detail form creates one with its two buttons and EmployeeZQ, and does
// nothing else: the constructor makes IDCardBtn a toggle (up), handles
// RemoveIDCardBtn's clicks and starts the reader (Init, reader 0, Open; no
// service or no reader leaves the form working without binding). Every
// handler runs inside the host's error display.

#include "hresources/identity/EmployeeLogin.h"
#include "platform/Export.h"
#include "platform/pcsc/TPCSCConnector.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;

namespace ovintra::db {
class TZConnection;
class TZQuery;
}  // namespace ovintra::db

namespace ovintra::hresources {

class OV_EXPORT TIDCardBinding : public QObject {
    Q_OBJECT

public:
    TIDCardBinding(db::TZQuery& employee, QAbstractButton* idCardBtn, QAbstractButton* removeIDCardBtn,
                   QObject* parent = nullptr);
    ~TIDCardBinding() override;

    pcsc::TPCSCConnector& PCSCConnector() { return FPCSCConnector; }
    // Whether IDCardBtn is down.
    bool Armed() const;

    void PCSCConnectorCardInserted();
    void PCSCConnectorCardActive();
    void PCSCConnectorCardRemoved();
    // The identifier of the connected card as the card-memory library gives it;
    // empty without the library, without a card, or when the library's answer
    // does not fit the buffer it was given.
    QString ReadCardID();
    // Binds the card in the reader to the current employee while armed.
    void SaveCardID();
    bool EmployeeHasLogin();
    void RemoveIDCardBtnClick();

    // The longest identifier the library may return.
    static constexpr int IdentifierCapacity = 1024;

private:
    void IDCardBtnArmed();
    db::TZConnection& Connection() const;
    // The card the clerk last knew bound to the current employee: the form shows
    // none, so it is what the clerk's first bind or release found, kept after each
    // write and after each change by another clerk the clerk was told of.
    QVariant SeenCardId();
    void RememberCard();
    // Writes (or, for null, releases) the card only while the row holds the card
    // last known; another clerk's change meanwhile asks `question` before writing over it.
    TCardWrite WriteCard(const QVariant& idstring, const QString& question);

    db::TZQuery& FEmployee;
    int FSeenEmployee = 0;
    bool FSeenKnown = false;
    QVariant FSeenCardId;
    QPointer<QAbstractButton> FIDCardBtn;
    pcsc::TPCSCConnector FPCSCConnector;
};

}  // namespace ovintra::hresources
