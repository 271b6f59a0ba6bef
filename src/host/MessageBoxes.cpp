/*
 * Asks the user a question or shows a notice, and returns the answer as a TModalResult. The short
 * forms build a request and end in the MessageDlg that takes one; there an installed hook answers,
 * or else a QMessageBox is shown, so a hook sees the short forms too. Callers wait until the
 * answer is there. The hook is one shared static without a lock, and Qt's widgets belong to the
 * user-interface thread, so calls and hook changes belong there as well.
 */
#include "host/MessageBoxes.h"

#include "host/HostTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace ovintra::host {

namespace {

TModalResult ShowRealBox(const TMessageBoxRequest& request) {
    // With no active window the parent is null and the box stands on its own.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(request.text);
    switch (request.type) {
    case TMsgDlgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    switch (request.buttons) {
    case TMsgDlgButtons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case TMsgDlgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Esc counts as No, so dismissing the question does not agree to it.
        box.setEscapeButton(QMessageBox::No);
        break;
    case TMsgDlgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Esc counts as Cancel, which keeps it apart from a deliberate No.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // button() returns null for a button that is not in the box, so each caption is set only where
    // its button exists. This has to follow setStandardButtons, which creates the buttons.
    if (auto* ok = box.button(QMessageBox::Ok)) ok->setText(HostText(CMN_OK_CAP));
    if (auto* yes = box.button(QMessageBox::Yes))
        yes->setText(request.yesCaption.isEmpty() ? HostText(YES_CAP) : request.yesCaption);
    if (auto* no = box.button(QMessageBox::No))
        no->setText(request.noCaption.isEmpty() ? HostText(NO_CAP) : request.noCaption);
    if (auto* cancel = box.button(QMessageBox::Cancel)) cancel->setText(HostText(CMN_CANCEL_CAP));
    // Without a requested default the choice is left to QMessageBox. This too needs the buttons to
    // exist already.
    if (request.defaultButton) {
        switch (*request.defaultButton) {
        case TModalResult::OK: box.setDefaultButton(QMessageBox::Ok); break;
        case TModalResult::Yes: box.setDefaultButton(QMessageBox::Yes); break;
        case TModalResult::No: box.setDefaultButton(QMessageBox::No); break;
        case TModalResult::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        }
    }
    box.exec();
    // The clicked button is translated by its standard value, so custom captions do not affect the
    // result.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return TModalResult::Yes;
    case QMessageBox::No: return TModalResult::No;
    case QMessageBox::Cancel: return TModalResult::Cancel;
    case QMessageBox::Ok: return TModalResult::OK;
    default: break;
    }
    // Closed without a button: the answer of Esc.
    switch (request.buttons) {
    case TMsgDlgButtons::YesNo: return TModalResult::No;
    case TMsgDlgButtons::YesNoCancel: return TModalResult::Cancel;
    case TMsgDlgButtons::OK: break;
    }
    return TModalResult::OK;
}

// Returned by reference so that the setter can replace the hook in place. It is created empty on
// first use.
TMessageBoxHook& CurrentHook() {
    static TMessageBoxHook hook;
    return hook;
}

}  // namespace

// The old hook is moved out as the new one goes in, which lets TScopedHook put it back; nested
// scopes unwind in reverse order.
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) { return std::exchange(CurrentHook(), std::move(hook)); }

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return MessageDlg(TMessageBoxRequest{type, text, buttons, {}, {}, {}});
}

TModalResult MessageDlg(const TMessageBoxRequest& request) {
    if (const auto& hook = CurrentHook()) return hook(request);
    return ShowRealBox(request);
}

void ShowWarning(const QString& text) { MessageDlg(text, TMsgDlgType::Warning, TMsgDlgButtons::OK); }

void ShowError(const QString& text) { MessageDlg(text, TMsgDlgType::Error, TMsgDlgButtons::OK); }

void ShowInformation(const QString& text) { MessageDlg(text, TMsgDlgType::Information, TMsgDlgButtons::OK); }

bool Confirm(const QString& text, std::optional<TModalResult> defaultButton) {
    const TMessageBoxRequest request{TMsgDlgType::Confirmation, text, TMsgDlgButtons::YesNo, {}, {}, defaultButton};
    // An answer other than Yes counts as a refusal, including one given by a hook.
    return MessageDlg(request) == TModalResult::Yes;
}

// No and Cancel come back as different values, and Esc gives Cancel, so a caller must not treat
// every answer but Yes alike.
TModalResult AskSaveChanges() {
    return MessageDlg(HostText(CMN_SAVE_CHANGES_PROMT), TMsgDlgType::Confirmation, TMsgDlgButtons::YesNoCancel);
}

}  // namespace ovintra::host
