/*
 * Ties actions to execute and update handlers. The actions stand in order in one list, while their
 * handlers sit in a hash keyed by the action's pointer, and both are cleaned up when an action is
 * destroyed. A user's trigger looks up the execute handler through a guarded connection; a timer
 * runs the update handlers, and Execute runs both kinds directly for calls from code.
 */
#include "host/TActionList.h"

#include "host/ErrorDisplay.h"

namespace ovintra::host {

TActionList::TActionList(QObject* parent) : QObject(parent) {
    updateTimer_.setInterval(200);
    connect(&updateTimer_, &QTimer::timeout, this, &TActionList::UpdateActions);
}

QAction* TActionList::AddAction(const QString& objectName, const QString& text, std::function<void()> onExecute,
                                std::function<void()> onUpdate) {
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    Add(action);
    SetOnExecute(action, std::move(onExecute));
    SetOnUpdate(action, std::move(onUpdate));
    return action;
}

void TActionList::Add(QAction* action) {
    // Adding an action twice would connect it twice and run its handler twice for one trigger. The
    // setters rely on this when they call Add each time.
    if (!action || actions_.contains(action)) return;
    actions_.append(action);
    Wire(action);
}

void TActionList::Wire(QAction* action) {
    GuardedConnect(action, &QAction::triggered, this, [this, action] {
        // The handler is looked up when the action fires, so SetOnExecute can replace it later
        // without a new connection.
        const auto it = handlers_.constFind(action);
        if (it != handlers_.constEnd() && it->execute) it->execute();
    });
    connect(action, &QObject::destroyed, this, [this, action] {
        // By now the action is no more than an address: it serves as the hash key, and its
        // QPointer in the list has already become null, hence the removal of nulls.
        handlers_.remove(action);
        actions_.removeAll(nullptr);
    });
}

void TActionList::SetOnExecute(QAction* action, std::function<void()> onExecute) {
    Add(action);
    handlers_[action].execute = std::move(onExecute);
}

void TActionList::SetOnUpdate(QAction* action, std::function<void()> onUpdate) {
    Add(action);
    handlers_[action].update = std::move(onUpdate);
    // The timer starts with the first update handler, so a list that has none causes no ticks.
    if (handlers_[action].update && !updateTimer_.isActive()) updateTimer_.start();
}

QList<QAction*> TActionList::Actions() const {
    QList<QAction*> result;
    for (const auto& action : actions_)
        if (action) result.append(action);
    return result;
}

QAction* TActionList::Find(const QString& objectName) const {
    for (const auto& action : actions_)
        if (action && action->objectName() == objectName) return action;
    return nullptr;
}

void TActionList::UpdateAction(QAction* action) {
    const auto it = handlers_.constFind(action);
    if (it == handlers_.constEnd() || !it->update) return;
    // The result is ignored here, so a failing handler stays in place, unlike in the timer's
    // round.
    RunGuarded(it->update);
}

void TActionList::UpdateActions() {
    // Walks a snapshot of the list. An action destroyed during the round has lost its entry in the
    // hash by then and is skipped.
    for (QAction* action : Actions()) {
        const auto it = handlers_.constFind(action);
        // A failing update would repeat on every tick: show it once and stop updating.
        if (it != handlers_.constEnd() && it->update && !RunGuarded(it->update)) handlers_[action].update = {};
    }
}

bool TActionList::Execute(QAction* action) {
    if (!action) return false;
    // The enabled state may be as old as the last tick, so it is brought up to date before it
    // decides.
    UpdateAction(action);
    if (!action->isEnabled()) return false;
    const auto it = handlers_.constFind(action);
    if (it != handlers_.constEnd() && it->execute) {
        const auto execute = it->execute;  // the handler may replace itself
        execute();
    }
    // An enabled action without an execute handler also answers true.
    return true;
}

// Changes the pace alone; a timer that is not yet running stays stopped.
void TActionList::SetUpdateInterval(int milliseconds) { updateTimer_.setInterval(milliseconds); }

}  // namespace ovintra::host
