#pragma once

// The host's file dialogs (the open-picture dialog of the forms, the save dialog
// of exports), through replaceable hooks so tests answer them.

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

struct TSaveDialogRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString filter;    // Qt's filter form: "PDF (*.pdf)"
    QString fileName;  // suggested
};

using TSaveDialogHook = std::function<QString(const TSaveDialogRequest&)>;
// Installs a hook and returns the previous one; an empty hook restores the dialog.
OV_EXPORT TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook);
// The chosen file, empty when cancelled.
OV_EXPORT QString ExecuteSaveDialog(const TSaveDialogRequest& request);

}  // namespace ovintra::host
