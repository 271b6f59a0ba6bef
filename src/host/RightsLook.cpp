/*
 * Disables an action or widget with a reason in its tool tip, keeping the reason and the original
 * tip as dynamic properties on the object itself, so no separate record has to follow its
 * lifetime.
 */
#include "host/RightsLook.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace ovintra::host {

namespace {

constexpr char kRefusal[] = "ovintraRefusal";
constexpr char kOwnTip[] = "ovintraOwnToolTip";

template <class T>
void Show(T* object, const QString& refusal) {
    if (!object) return;
    const bool refused = !object->property(kRefusal).toString().isEmpty();
    // Saved just when no refusal is showing, or the combined tip would pass for the original. With
    // tip "Save", refusing with "A" and then "B" shows "Save" and "B", without "A".
    if (!refused) object->setProperty(kOwnTip, object->toolTip());
    const QString own = object->property(kOwnTip).toString();
    object->setProperty(kRefusal, refusal);
    if (refusal.isEmpty()) {
        // Clearing an object that shows no refusal leaves it alone, so one disabled for another
        // reason stays disabled.
        if (refused) {
            object->setToolTip(own);
            object->setEnabled(true);
        }
        return;
    }
    object->setEnabled(false);
    object->setToolTip(own.isEmpty() ? refusal : own + QLatin1Char('\n') + refusal);
}

}  // namespace

void ShowRefusal(QAction* action, const QString& refusal) { Show(action, refusal); }

void ShowRefusal(QWidget* widget, const QString& refusal) { Show(widget, refusal); }

QString RefusalOf(const QObject* object) { return object ? object->property(kRefusal).toString() : QString(); }

}  // namespace ovintra::host
