#pragma once

// How a command or a control the user has no right to looks: disabled, its tool
// tip saying why. An empty refusal gives the command back as it was.

#include "platform/Export.h"

#include <QString>

class QAction;
class QObject;
class QWidget;

namespace ovintra::host {

OV_EXPORT void ShowRefusal(QAction* action, const QString& refusal);
OV_EXPORT void ShowRefusal(QWidget* widget, const QString& refusal);
// The refusal a command or control shows; empty when it has none.
OV_EXPORT QString RefusalOf(const QObject* object);

}  // namespace ovintra::host
