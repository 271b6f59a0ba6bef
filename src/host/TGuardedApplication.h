#pragma once

// The console's application object: an exception escaping an event handler is
// shown by the general error display instead of reaching Qt's event loop.

#include "platform/Export.h"

#include <QApplication>

namespace ovintra::host {

class OV_EXPORT TGuardedApplication : public QApplication {
    Q_OBJECT

public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ovintra::host
