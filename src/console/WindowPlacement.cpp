/*
 * Filters the events of the whole application: a Show leads to Restore, a Hide or Close to Save.
 * The window's "ovintraPlaced" property ties the two together, since Save ignores a window that
 * Restore has not marked. known_ holds the last geometry text read or written under each object
 * name, so windows of the same name share one entry.
 */
#include "console/WindowPlacement.h"

#include "host/TDBIniFile.h"
#include "platform/db/TZConnection.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

#include <exception>

namespace ovintra::console {

TWindowPlacement::TWindowPlacement(db::TZConnection* connection, const host::TUserDesc& user, QObject* parent)
    : QObject(parent), connection_(connection), userId_(user.ID), login_(user.Login) {
    qApp->installEventFilter(this);
}

TWindowPlacement::~TWindowPlacement() { qApp->removeEventFilter(this); }

QString TWindowPlacement::Section() const {
    // Negative ids share section 0: both -1 and 0 give "Console.Windows.0".
    return QStringLiteral("Console.Windows.%1").arg(userId_ < 0 ? 0 : userId_);
}

// The object name is the settings key, so a window without one cannot be stored. The type is
// compared exactly, which leaves out popups, tool windows and tooltips.
bool TWindowPlacement::Placed(const QWidget& window) {
    if (!window.isWindow() || window.objectName().isEmpty()) return false;
    const Qt::WindowType type = window.windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return qobject_cast<const QMessageBox*>(&window) == nullptr;
}

bool TWindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A close is usually followed by a hide; the second Save finds the same geometry in known_ and
    // writes nothing. The isWidgetType test is what makes the cast below valid.
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::Close) && watched->isWidgetType()) {
        auto& window = *static_cast<QWidget*>(watched);
        if (Placed(window)) {
            // Where a window sits is a convenience: a settings store that cannot be read or
            // written must not stop the window, so failures are only logged.
            try {
                if (type == QEvent::Show)
                    Restore(window);
                else
                    Save(window);
            } catch (const std::exception& e) {
                qWarning("window placement of %s: %s", qPrintable(window.objectName()), e.what());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TWindowPlacement::Restore(QWidget& window) {
    // Once per window object: a window shown again after hiding stays where the user has it.
    if (window.property("ovintraPlaced").toBool() || !connection_ || !connection_->Connected()) return;
    // Marked before the read, so a read that throws is not tried again at the next show, yet Save
    // may still store the window. Without a connection the mark is not set, and a later show tries
    // again.
    window.setProperty("ovintraPlaced", true);
    const QString stored =
        host::TDBIniFile::OfUser(connection_, login_).ReadString(Section(), window.objectName(), QString());
    known_.insert(window.objectName(), stored);
    if (!stored.isEmpty()) window.restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
}

void TWindowPlacement::Save(const QWidget& window) {
    if (!window.property("ovintraPlaced").toBool() || !connection_ || !connection_->Connected()) return;
    const QString geometry = QString::fromLatin1(window.saveGeometry().toBase64());
    if (known_.value(window.objectName()) == geometry) return;
    host::TDBIniFile::OfUser(connection_, login_).WriteString(Section(), window.objectName(), geometry);
    // Updated only after the write: if that throws, the next hide tries again.
    known_.insert(window.objectName(), geometry);
}

}  // namespace ovintra::console
