#include "host/TCustomDetailForm.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"
#include "host/TValidator.h"
#include "host/UpdateConflicts.h"
#include "platform/db/UpdateConflict.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QAbstractSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

namespace ovintra::host {

namespace {

// The button runs its action and follows its enabled state.
void BindButton(QPushButton* button, QAction* action, TActionList* list) {
    button->setText(action->text());
    GuardedConnect(button, &QPushButton::clicked, list, [list, action] { list->Execute(action); });
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

// An entry the user can type into or press; read-only entries are passed by.
bool TakesInput(const QWidget* widget) {
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)) return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
    return true;
}

}  // namespace

TCustomDetailForm::TCustomDetailForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TCustomDetailForm"));
    auto* layout = new QVBoxLayout(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    GeneralTS = new QWidget;
    GeneralTS->setObjectName(QStringLiteral("GeneralTS"));
    PageControl->addTab(GeneralTS, HostText(CMN_GENERAL_CAP));
    layout->addWidget(PageControl, 1);

    ActionList = new TActionList(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    CustomOK = ActionList->AddAction(
        QStringLiteral("CustomOK"), HostText(CMN_OK_CAP), [this] { CustomOKExecute(); }, [this] { CustomOKUpdate(); });
    CustomApply = ActionList->AddAction(
        QStringLiteral("CustomApply"), HostText(CMN_APPLY_CAP), [this] { ApplyResolvingConflicts(); },
        [this] { CustomApplyUpdate(); });
    CustomCancel = ActionList->AddAction(
        QStringLiteral("CustomCancel"), HostText(CMN_CANCEL_CAP), [this] { CustomCancelExecute(); },
        [this] { CustomCancelUpdate(); });

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto* bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch();
    OKButton = new QPushButton(BottomPanel);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    ApplyButton = new QPushButton(BottomPanel);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    CancelButton = new QPushButton(BottomPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    BindButton(OKButton, CustomOK, ActionList);
    BindButton(ApplyButton, CustomApply, ActionList);
    BindButton(CancelButton, CustomCancel, ActionList);
    bottom->addWidget(OKButton);
    bottom->addWidget(ApplyButton);
    bottom->addWidget(CancelButton);
    layout->addWidget(BottomPanel);
}

TCustomDetailForm::~TCustomDetailForm() = default;

void TCustomDetailForm::reject() {
    RunGuarded([this] { ActionList->Execute(CustomCancel); });
}

void TCustomDetailForm::CustomOKExecute() {
    // A refused Apply raises, so the dialog stays open with the user's entries.
    ActionList->Execute(CustomApply);
    done(QDialog::Accepted);
}

void TCustomDetailForm::CustomCancelExecute() { done(QDialog::Rejected); }

void TCustomDetailForm::ApplyResolvingConflicts() {
    try {
        ApplyFocusingProblems();
    } catch (const db::UpdateConflictError& conflict) {
        // Writing over repeats the whole Apply, so OK goes on to close; otherwise the
        // dialog stays open on the edit, showing the other user's values where taken.
        if (AskUpdateConflict(conflict) != TConflictAnswer::WriteOver) throw EAbort();
        ApplyFocusingProblems();
    }
}

void TCustomDetailForm::ApplyFocusingProblems() {
    // The cursor moves before the refusal's box shows; closing the box leaves it there.
    try {
        CustomApplyExecute();
    } catch (const ERecordInvalid& refused) {
        if (refused.First().Field) FocusEntry(EntryOf(*refused.First().Field));
        throw;
    } catch (const EWarningsDeclined& declined) {
        if (declined.Problems().front().Field) FocusEntry(EntryOf(*declined.Problems().front().Field));
        throw;
    }
}

QWidget* TCustomDetailForm::EntryOf(const db::TField& field) const {
    for (const widgets::TFieldDataLink* link : findChildren<widgets::TFieldDataLink*>())
        if (link->Field() == &field) return qobject_cast<QWidget*>(link->parent());
    return nullptr;
}

void TCustomDetailForm::FocusEntry(QWidget* entry) {
    if (!entry) return;
    for (int i = 0; i < PageControl->count(); ++i)
        if (PageControl->widget(i)->isAncestorOf(entry)) PageControl->setCurrentIndex(i);
    entry->setFocus(Qt::OtherFocusReason);
}

void TCustomDetailForm::showEvent(QShowEvent* event) {
    ActionList->UpdateActions();
    if (!arranged_) {
        arranged_ = true;
        PutButtonsLastInTabOrder();
    }
    QWidget* focused = focusWidget();
    if (!focused || qobject_cast<QTabBar*>(focused) || BottomPanel->isAncestorOf(focused)) FocusFirstEntry();
    QDialog::showEvent(event);
}

void TCustomDetailForm::PutButtonsLastInTabOrder() {
    // The pages' entries are made after the buttons, so by creation order Tab would visit the
    // buttons first; OK, Apply and Cancel close the round instead.
    QWidget* last = previousInFocusChain();
    if (last == CancelButton) return;
    setTabOrder(last, OKButton);
    setTabOrder(OKButton, ApplyButton);
    setTabOrder(ApplyButton, CancelButton);
}

void TCustomDetailForm::FocusFirstEntry() {
    QWidget* page = PageControl->currentWidget();
    if (!page) return;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && TakesInput(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace ovintra::host
