/*
 * Asks the user for a file to open or to save to, returning one path or an empty string. Each kind
 * of dialog has its own hook; while one is set it answers instead and no dialog is built.
 */
#include "host/FileDialogs.h"

#include <QFileDialog>

#include <utility>

namespace ovintra::host {

namespace {

// A static inside the function is created on first use, so a hook can be set even during static
// initialisation elsewhere.
TOpenDialogHook& CurrentHook() {
    static TOpenDialogHook hook;
    return hook;
}

TSaveDialogHook& CurrentSaveHook() {
    static TSaveDialogHook hook;
    return hook;
}

}  // namespace

TOpenDialogHook SetOpenDialogHook(TOpenDialogHook hook) { return std::exchange(CurrentHook(), std::move(hook)); }

QString ExecuteOpenDialog(const TOpenDialogRequest& request) {
    if (const auto& hook = CurrentHook()) return hook(request);
    // The hook's answer above is returned as it is; the existing-file rule is enforced only by the
    // dialog.
    QFileDialog dialog(request.parent, request.caption, request.directory, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook) { return std::exchange(CurrentSaveHook(), std::move(hook)); }

QString ExecuteSaveDialog(const TSaveDialogRequest& request) {
    if (const auto& hook = CurrentSaveHook()) return hook(request);
    QFileDialog dialog(request.parent, request.caption, request.fileName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet, as a new export needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace ovintra::host
