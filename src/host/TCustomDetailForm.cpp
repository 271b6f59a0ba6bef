#include "host/TCustomDetailForm.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovintra::host {

namespace {

// The button runs its action and follows its enabled state.
void BindButton(QPushButton* button, QAction* action, TActionList* list) {
    button->setText(action->text());
    GuardedConnect(button, &QPushButton::clicked, list, [list, action] { list->Execute(action); });
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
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
    CustomOK = ActionList->AddAction(QStringLiteral("CustomOK"), HostText(CMN_OK_CAP), [this] { CustomOKExecute(); },
                                     [this] { CustomOKUpdate(); });
    CustomApply = ActionList->AddAction(QStringLiteral("CustomApply"), HostText(CMN_APPLY_CAP),
                                        [this] { CustomApplyExecute(); }, [this] { CustomApplyUpdate(); });
    CustomCancel = ActionList->AddAction(QStringLiteral("CustomCancel"), HostText(CMN_CANCEL_CAP),
                                         [this] { CustomCancelExecute(); }, [this] { CustomCancelUpdate(); });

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

void TCustomDetailForm::showEvent(QShowEvent* event) {
    ActionList->UpdateActions();
    QDialog::showEvent(event);
}

}  // namespace ovintra::host
