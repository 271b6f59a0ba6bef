#pragma once

// The host's file dialogs (the open-picture dialog of the forms), through a
// replaceable hook.

#include "platform/Export.h"

#include <QString>

#include <functional>

class QWidget;

namespace ovintra::host {

struct TOpenDialogRequest {
    QWidget* parent = nullptr;
    QString caption;
    // Qt's filter form: "JPG Image File (*.jpg);;JPEG Image File (*.jpeg)".
    QString filter;
    QString directory;
};

using TOpenDialogHook = std::function<QString(const TOpenDialogRequest&)>;
OV_EXPORT TOpenDialogHook SetOpenDialogHook(TOpenDialogHook hook);

// Lets the user choose an existing file; empty when cancelled.
OV_EXPORT QString ExecuteOpenDialog(const TOpenDialogRequest& request);

}  // namespace ovintra::host
