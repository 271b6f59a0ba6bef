/*
 * Asks the user where to save a file, with an installed hook answering in place of the Qt dialog;
 * the hook lives in one static shared by both functions, so setting it affects later calls
 * everywhere.
 */
#include "console/SaveDialog.h"

#include <QFileDialog>

#include <utility>

namespace ovintra::console {

namespace {

TSaveDialogHook& CurrentHook() {
    static TSaveDialogHook hook;
    return hook;
}

}  // namespace

TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook) { return std::exchange(CurrentHook(), std::move(hook)); }

QString ExecuteSaveDialog(const TSaveDialogRequest& request) {
    if (const auto& hook = CurrentHook()) return hook(request);
    QFileDialog dialog(request.parent, request.caption, request.fileName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Cancelling and accepting with nothing selected both come back as an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace ovintra::console
