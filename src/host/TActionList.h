#pragma once

// A form's list of commands. Each action may have an execute handler, run inside
// the error guard, and an update handler that decides its enabled state; the
// list runs the update handlers on a timer while the application is idle, and
// before every Execute.

#include "platform/Export.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace ovintra::host {

class OV_EXPORT TActionList : public QObject {
    Q_OBJECT

public:
    explicit TActionList(QObject* parent = nullptr);

    // A new action owned by the list.
    QAction* AddAction(const QString& objectName, const QString& text, std::function<void()> onExecute = {},
                       std::function<void()> onUpdate = {});
    // Takes an action made elsewhere (by a form's design) into the list.
    void Add(QAction* action);
    void SetOnExecute(QAction* action, std::function<void()> onExecute);
    void SetOnUpdate(QAction* action, std::function<void()> onUpdate);

    QList<QAction*> Actions() const;
    QAction* Find(const QString& objectName) const;

    // Runs the update handler of every action (each inside the error guard).
    void UpdateActions();
    void UpdateAction(QAction* action);
    // Updates the action and runs its execute handler when it is enabled; true
    // when it ran. Unlike a user's trigger, a failure of the handler reaches the
    // caller, so a command built on another one stops when that one fails.
    bool Execute(QAction* action);

    void SetUpdateInterval(int milliseconds);

private:
    struct Handlers {
        std::function<void()> execute;
        std::function<void()> update;
    };
    void Wire(QAction* action);

    QList<QPointer<QAction>> actions_;
    QHash<QAction*, Handlers> handlers_;
    QTimer updateTimer_;
};

}  // namespace ovintra::host
