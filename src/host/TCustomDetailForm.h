#pragma once

// The base detail dialog: the page control PageControl with its first page
// GeneralTS, and BottomPanel with OK, Apply and Cancel, which execute the
// actions CustomOK, CustomApply and CustomCancel. The actions' enabled state is
// refreshed through their update handlers (the virtual ...Update below), which
// the action list runs while the dialog is idle and before every execution.

#include "host/TActionList.h"
#include "platform/Export.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ovintra::db {
class TField;
}

namespace ovintra::host {

class OV_EXPORT TCustomDetailForm : public QDialog {
    Q_OBJECT

public:
    explicit TCustomDetailForm(QWidget* parent = nullptr);
    ~TCustomDetailForm() override;

    QTabWidget* PageControl;
    QWidget* GeneralTS;
    QWidget* BottomPanel;
    QPushButton* OKButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    TActionList* ActionList;
    QAction* CustomOK;
    QAction* CustomApply;
    QAction* CustomCancel;
    // Left of the buttons: what the entry under the mouse or with the cursor says of
    // itself (its status tip), such as how a locked entry is unlocked.
    QLabel* StatusLabel;

    // Esc and the close box go through CustomCancel.
    void reject() override;

protected:
    // Default: execute CustomApply, then close with OK.
    virtual void CustomOKExecute();
    virtual void CustomApplyExecute() {}
    // Default: close without saving.
    virtual void CustomCancelExecute();
    virtual void CustomOKUpdate() {}
    virtual void CustomApplyUpdate() {}
    virtual void CustomCancelUpdate() {}

    // On showing, the cursor is in the current page's first entry that takes input,
    // and every page has its Alt shortcut.
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab pass read-only entries by.
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

    // The entry that shows `field`, where the cursor goes when a post finds a problem
    // with it; by default the data-aware control bound to it, null when none is.
    virtual QWidget* EntryOf(const db::TField& field) const;
    // Shows the page that holds the entry and puts the cursor in it.
    void FocusEntry(QWidget* entry);

private:
    // CustomApply's execution: another user's change found by the post becomes the user's choice.
    void ApplyResolvingConflicts();
    // CustomApplyExecute; a refused post (or warnings the user declined) leaves the
    // cursor in the entry of the first problem.
    void ApplyFocusingProblems();
    void PutButtonsLastInTabOrder();
    void FocusFirstEntry();
    // Ctrl+PgDn and Ctrl+PgUp: the next or previous page, the cursor in its first entry.
    void TurnPage(int step);
    void PageShown();
    void ShowStatusOf(QWidget* widget);

    bool arranged_ = false;
};

}  // namespace ovintra::host
