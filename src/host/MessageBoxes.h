#pragma once

// The host's modal message boxes: four kinds, with OK, Yes/No or Yes/No/Cancel.
// Every box goes through one replaceable hook.

#include "platform/Export.h"

#include <QString>

#include <functional>
#include <optional>

namespace ovintra::host {

enum class TMsgDlgType { Warning, Error, Information, Confirmation };
enum class TMsgDlgButtons { OK, YesNo, YesNoCancel };
enum class TModalResult { OK, Yes, No, Cancel };

struct TMessageBoxRequest {
    TMsgDlgType type = TMsgDlgType::Information;
    QString text;
    TMsgDlgButtons buttons = TMsgDlgButtons::OK;
    // Captions in place of "Da" and "Ne" where the answer is a choice between two actions.
    QString yesCaption;
    QString noCaption;
    // The button Enter answers; unset, the first one.
    std::optional<TModalResult> defaultButton;
};

using TMessageBoxHook = std::function<TModalResult(const TMessageBoxRequest&)>;
OV_EXPORT TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);

// Shows the box and returns the button chosen. Closing a box without choosing
// answers No for Yes/No and Cancel for Yes/No/Cancel.
OV_EXPORT TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
OV_EXPORT TModalResult MessageDlg(const TMessageBoxRequest& request);
OV_EXPORT void ShowWarning(const QString& text);
OV_EXPORT void ShowError(const QString& text);
OV_EXPORT void ShowInformation(const QString& text);
// A confirmation with Yes and No; true for Yes. A question whose Yes cannot be
// undone makes No the default, so a stray Enter keeps the data.
OV_EXPORT bool Confirm(const QString& text, std::optional<TModalResult> defaultButton = std::nullopt);
// The save question (_CMN_SAVE_CHANGES_PROMT) with Yes, No and Cancel.
OV_EXPORT TModalResult AskSaveChanges();

}  // namespace ovintra::host
