/*
 * Builds a modal editing dialog from a design record and controls how it closes. The navigator and
 * the grid are bound to the same data source, so moving, editing and posting in either one act on
 * one dataset. The constructor only lays out and wires the widgets; grid columns are left to the
 * derived form. Closing runs through done(), which settles the pending row before it lets the
 * dialog go.
 */
#include "hresources/history/ListEditorForm.h"

#include "host/ErrorDisplay.h"
#include "host/TActionList.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ApplicationEvents.h"
#include "hresources/history/ConsolePrint.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovintra::hresources {

using widgets::TDBGridOption;
using widgets::TNavigateBtn;

widgets::TDBGridOptions ListEditorGridOptions() {
    return TDBGridOption::dgEditing | TDBGridOption::dgTitles | TDBGridOption::dgIndicator |
           TDBGridOption::dgColumnResize | TDBGridOption::dgColLines | TDBGridOption::dgRowLines |
           TDBGridOption::dgTabs | TDBGridOption::dgCancelOnExit;
}

// Of the design only the source pointer is kept, for use in done(). The form does not own it, so
// the source must outlive the window. Widgets are created from top to bottom, which also gives
// their default Tab order.
TListEditorForm::TListEditorForm(QWidget* owner, const TListEditorDesign& design)
    : QDialog(owner), source_(design.source) {
    setObjectName(design.formName);
    setWindowTitle(design.caption);
    // exec() honours this by deleting the dialog when its loop ends, so the form must be created
    // with new and its pointer not used after exec() returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setSizeGripEnabled(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new widgets::TDBNavigator(top);
    navigator_->setObjectName(design.navigatorName);
    navigator_->SetVisibleButtons({TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                                   TNavigateBtn::nbLast, TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                                   TNavigateBtn::nbPost, TNavigateBtn::nbCancel});
    navigator_->SetConfirmDelete(false);
    navigator_->SetDataSource(design.source);
    topLayout->addWidget(navigator_);
    topLayout->addStretch();
    layout->addWidget(top);

    grid_ = new widgets::TDBGrid(this);
    grid_->setObjectName(design.gridName);
    grid_->SetOptions(ListEditorGridOptions());
    grid_->SetDataSource(design.source);
    layout->addWidget(grid_, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addStretch();
    actionList_ = new host::TActionList(this);
    actionList_->setObjectName(QStringLiteral("ActionList"));
    if (design.printable) {
        printActn_ = actionList_->AddAction(QStringLiteral("PrintActn"), QStringLiteral("Š&tampaj"),
                                            [this] { PrintActnExecute(); });
        printButton_ = new QPushButton(printActn_->text(), bottom);
        printButton_->setObjectName(QStringLiteral("PrintButton"));
        // Push buttons in a QDialog are auto-default, so without this Enter could start a print.
        printButton_->setAutoDefault(false);
        connect(printButton_, &QPushButton::clicked, printActn_, &QAction::trigger);
        // A QPushButton does not follow a QAction by itself, so the enabled state and the text are
        // copied over at each change of the action.
        connect(printActn_, &QAction::changed, printButton_, [this] {
            printButton_->setEnabled(printActn_->isEnabled());
            printButton_->setText(printActn_->text());
        });
        bottomLayout->addWidget(printButton_);
    }
    closeButton_ = new QPushButton(QStringLiteral("&Zatvori"), bottom);
    closeButton_->setObjectName(design.closeButtonName);
    host::GuardedConnect(closeButton_, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    bottomLayout->addWidget(closeButton_);
    layout->addWidget(bottom);

    applicationEvents_ = new TApplicationEvents(this);
    applicationEvents_->OnMessage = [this](QObject* receiver, QEvent* event, bool& handled) {
        ApplicationEventsMessage(receiver, event, handled);
    };
}

TListEditorForm::~TListEditorForm() {
    // The filter would otherwise outlive this part of the form and hand it the events of its own teardown.
    delete applicationEvents_;
}

// Sets handled only when the wheel event was translated and otherwise leaves it as it came in.
void TListEditorForm::ApplicationEventsMessage(QObject* receiver, QEvent* event, bool& handled) {
    if (TranslateMouseWheel(receiver, event, applicationEvents_->Wheel())) handled = true;
}

void TListEditorForm::PrintActnExecute() { PrintThroughConsole(grid_, EmployeePrintParams(DM(), windowTitle())); }

// The close event makes QDialog call reject(), which ends in done(), so the button gets the same
// check of the pending row as Esc.
void TListEditorForm::CloseButtonClick() { close(); }

// The row is settled before QDialog::done, because that call hides the dialog and ends exec(). If
// storing fails, the base call is skipped and the dialog stays open with the row still there to
// correct. No source, no dataset or a closed dataset leaves nothing to store and counts as
// success.
void TListEditorForm::done(int result) {
    // Typed rows are the user's data: they are stored, never dropped on the way out.
    const bool stored = host::RunGuarded([this] {
        db::TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
        if (dataSet && dataSet->Active()) dataSet->CheckBrowseMode();
    });
    if (stored) QDialog::done(result);
}

}  // namespace ovintra::hresources
