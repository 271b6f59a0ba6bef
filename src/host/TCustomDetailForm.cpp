/*
 * Builds a dialog of tabbed pages above a status line and three buttons. Button clicks, Esc and
 * the close box all execute actions of one action list, so subclasses change behaviour by
 * overriding the handlers behind those actions. OK executes Apply and closes only if that returns
 * normally; a refusal travels up as an exception after the cursor has been moved to the entry
 * concerned. The rest steers the keyboard: the dialog walks Qt's focus chain itself and stops only
 * at entries that accept input. Entries may be added after the base constructor, so tab order and
 * mnemonics are settled on the first show.
 */
#include "host/TCustomDetailForm.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"
#include "host/Mnemonics.h"
#include "host/TValidator.h"
#include "host/UpdateConflicts.h"
#include "platform/db/UpdateConflict.h"
#include "platform/widgets/TDBCheckBox.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace ovintra::host {

namespace {

// The button runs its action and follows its enabled state.
void BindButton(QPushButton* button, QAction* action, TActionList* list) {
    // The caption is copied once; afterwards only the enabled state follows the action.
    button->setText(action->text());
    GuardedConnect(button, &QPushButton::clicked, list, [list, action] { list->Execute(action); });
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

// An entry the user can type into or press; read-only entries are passed by.
bool TakesInput(const QWidget* widget) {
    // The policy is a bit mask: ClickFocus (2) has no TabFocus bit (1) and is refused, StrongFocus
    // (11) passes. A widget with a focus proxy is skipped because it would only hand the focus on.
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
    // A combo box that is not editable has no line edit and still counts, since a value can be
    // picked from it.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return !combo->lineEdit() || !combo->lineEdit()->isReadOnly();
    if (const auto* box = qobject_cast<const widgets::TDBCheckBox*>(widget)) return !box->ReadOnly();
    // Anything else that Tab can reach counts, push buttons included, so callers that want only a
    // page's entries must test for the page themselves.
    return true;
}

}  // namespace

TCustomDetailForm::TCustomDetailForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TCustomDetailForm"));
    auto* layout = new QVBoxLayout(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Made without a parent; addTab hands it to the tab widget, which then owns it.
    GeneralTS = new QWidget;
    GeneralTS->setObjectName(QStringLiteral("GeneralTS"));
    PageControl->addTab(GeneralTS, HostText(CMN_GENERAL_CAP));
    layout->addWidget(PageControl, 1);

    ActionList = new TActionList(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    // The lambdas call the virtual handlers when the action runs, not now, so a subclass's
    // overrides are reached although the base constructor sets them up.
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
    StatusLabel = new QLabel(BottomPanel);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    bottom->addWidget(StatusLabel, 1);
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

    auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    nextPage->setObjectName(QStringLiteral("NextPageShortcut"));
    connect(nextPage, &QShortcut::activated, this, [this] { TurnPage(1); });
    auto* previousPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    previousPage->setObjectName(QStringLiteral("PreviousPageShortcut"));
    connect(previousPage, &QShortcut::activated, this, [this] { TurnPage(-1); });
    // Connected after the first addTab, so adding GeneralTS does not run PageShown on a half-built
    // dialog.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageShown(); });
    // This signal reports focus changes of the whole application, hence the test that the widget
    // belongs to this dialog. Focus that goes elsewhere leaves the text as it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now)) ShowStatusOf(now);
    });
}

TCustomDetailForm::~TCustomDetailForm() = default;

// Replaces QDialog's direct close, so CustomCancelExecute decides whether the dialog closes. That
// handler must end with done: calling reject from it would execute CustomCancel again.
void TCustomDetailForm::reject() {
    RunGuarded([this] { ActionList->Execute(CustomCancel); });
}

void TCustomDetailForm::CustomOKExecute() {
    // A refused Apply raises, so the dialog stays open with the user's entries.
    ActionList->Execute(CustomApply);
    done(QDialog::Accepted);
}

void TCustomDetailForm::CustomCancelExecute() { done(QDialog::Rejected); }

// The question is asked once per Apply. The repeat runs outside the try block, so a conflict
// raised by it goes to the caller without a second question.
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
        // A problem need not belong to a field; the cursor then stays where it is.
        if (refused.First().Field) FocusEntry(EntryOf(*refused.First().Field));
        // The bare throw passes on the same exception object, so callers still see its real type
        // and OK does not go on to close.
        throw;
    } catch (const EWarningsDeclined& declined) {
        if (declined.Problems().front().Field) FocusEntry(EntryOf(*declined.Problems().front().Field));
        throw;
    }
}

// Relies on a data link being a child of the control it serves, so the link's parent is the entry.
// Fields are matched by address, not by name, and the first link found wins when several controls
// show one field.
QWidget* TCustomDetailForm::EntryOf(const db::TField& field) const {
    for (const widgets::TFieldDataLink* link : findChildren<widgets::TFieldDataLink*>())
        if (link->Field() == &field) return qobject_cast<QWidget*>(link->parent());
    return nullptr;
}

void TCustomDetailForm::FocusEntry(QWidget* entry) {
    if (!entry) return;
    // The page is turned before the focus is set, because turning it can run PageShown, which may
    // put the cursor in the page's first entry; the call below then has the last word.
    for (int i = 0; i < PageControl->count(); ++i)
        if (PageControl->widget(i)->isAncestorOf(entry)) PageControl->setCurrentIndex(i);
    entry->setFocus(Qt::OtherFocusReason);
}

void TCustomDetailForm::showEvent(QShowEvent* event) {
    ActionList->UpdateActions();
    // Done once, and here rather than in the constructor, because a subclass's constructor adds
    // its entries after the base one has finished.
    if (!arranged_) {
        arranged_ = true;
        PutButtonsLastInTabOrder();
        AssignMnemonics(PageControl);
    }
    QWidget* focused = focusWidget();
    // An entry already chosen before the dialog is shown keeps the cursor; only no focus at all,
    // the tab bar or the bottom buttons give way to the first entry.
    if (!focused || qobject_cast<QTabBar*>(focused) || BottomPanel->isAncestorOf(focused)) FocusFirstEntry();
    QDialog::showEvent(event);
}

void TCustomDetailForm::PutButtonsLastInTabOrder() {
    // The pages' entries are made after the buttons, so by creation order Tab would visit the
    // buttons first; OK, Apply and Cancel close the round instead.
    QWidget* last = previousInFocusChain();
    // The chain is a ring, so the dialog's predecessor is its last widget. With OK, Apply, Cancel,
    // A, B the last is B, and the calls below give A, B, OK, Apply, Cancel. If Cancel is last
    // already, nothing is moved.
    if (last == CancelButton) return;
    setTabOrder(last, OKButton);
    setTabOrder(OKButton, ApplyButton);
    setTabOrder(ApplyButton, CancelButton);
}

bool TCustomDetailForm::focusNextPrevChild(bool next) {
    QWidget* start = focusWidget();
    if (!start) return QDialog::focusNextPrevChild(next);
    for (QWidget* w = start;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start after a full round: no other widget takes input, so the focus stays.
        if (w == start) return false;
        // The ring also holds the dialog itself and the entries of pages not shown; both are
        // passed by.
        if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && TakesInput(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

bool TCustomDetailForm::event(QEvent* event) {
    // The dialog has no status bar of a main window: its status line shows the tips.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Leaving an entry clears the line; the focused entry's tip comes back.
        QWidget* focused = focusWidget();
        // If the focused widget has no tip either, the line becomes empty.
        StatusLabel->setText(tip.isEmpty() && focused ? focused->statusTip() : tip);
        return true;
    }
    return QDialog::event(event);
}

void TCustomDetailForm::ShowStatusOf(QWidget* widget) { StatusLabel->setText(widget->statusTip()); }

void TCustomDetailForm::TurnPage(int step) {
    const int count = PageControl->count();
    if (count < 2) return;
    int index = PageControl->currentIndex();
    // Pages that cannot be shown are passed by.
    for (int i = 0; i < count; ++i) {
        // Adding count keeps the index from going negative: with 3 pages, stepping back from 0
        // gives (0 - 1 + 3) % 3 = 2. After count steps the index is back at the current page, so
        // the loop ends even if no page can be shown.
        index = (index + step + count) % count;
        if (PageControl->isTabEnabled(index) && PageControl->isTabVisible(index)) break;
    }
    PageControl->setCurrentIndex(index);
    // Needed besides PageShown, which leaves a cursor that is already inside the page alone.
    FocusFirstEntry();
}

void TCustomDetailForm::PageShown() {
    QWidget* page = PageControl->currentWidget();
    QWidget* focused = focusWidget();
    // Before the dialog is visible showEvent places the cursor, and a cursor already inside the
    // new page is kept.
    if (!isVisible() || !page || (focused && page->isAncestorOf(focused))) return;
    FocusFirstEntry();
}

void TCustomDetailForm::FocusFirstEntry() {
    QWidget* page = PageControl->currentWidget();
    if (!page) return;
    // Starts after the dialog and ends on coming back to it; if nothing on the page takes input,
    // the focus is unchanged. Visibility is judged relative to the page, so the search does not
    // depend on the dialog being on screen.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && TakesInput(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace ovintra::host
