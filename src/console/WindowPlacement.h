#pragma once

// Remembers where each user left each window: the size and position of every
// named top-level window (the main window, the module's forms and dialogs) are
// stored in the user's own settings (TDBIniFile::OfUser) when it hides and given back when a window of
// that name shows again. Message boxes, menus and other popups size and place
// themselves.

#include "host/Interfaces.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace ovintra::db {
class TZConnection;
}

namespace ovintra::console {

class TWindowPlacement : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application for as long as it lives. The
    // connection is borrowed and must outlive it.
    TWindowPlacement(db::TZConnection* connection, const host::TUserDesc& user, QObject* parent = nullptr);
    ~TWindowPlacement() override;

    // The settings section of the user's windows.
    QString Section() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool Placed(const QWidget& window);
    void Restore(QWidget& window);
    void Save(const QWidget& window);

    db::TZConnection* connection_;
    int userId_;
    QString login_;
    // What each window was given or last stored: a window hidden where it was shown writes nothing.
    QHash<QString, QString> known_;
};

}  // namespace ovintra::console
