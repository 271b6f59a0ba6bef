#pragma once

// The console's save-file dialog (the print wizard's PDF export), through a
// replaceable hook in the same shape as the host's open dialog, so tests answer it.

#include <QString>

#include <functional>

class QWidget;

namespace ovintra::console {

struct TSaveDialogRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString filter;    // Qt's filter form: "PDF (*.pdf)"
    QString fileName;  // suggested
};

using TSaveDialogHook = std::function<QString(const TSaveDialogRequest&)>;
// Installs a hook and returns the previous one; an empty hook restores the dialog.
TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook);
// The chosen file, empty when cancelled.
QString ExecuteSaveDialog(const TSaveDialogRequest& request);

}  // namespace ovintra::console
