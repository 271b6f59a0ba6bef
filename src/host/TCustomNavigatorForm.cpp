#include "host/TCustomNavigatorForm.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovintra::host {

TCustomNavigatorForm::TCustomNavigatorForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TCustomNavigatorForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SearchVLE = new TValueListEditor(this);
    SearchVLE->setObjectName(QStringLiteral("SearchVLE"));
    layout->addWidget(SearchVLE, 1);

    SearchPanel = new QWidget(this);
    SearchPanel->setObjectName(QStringLiteral("SearchPanel"));
    auto* panelLayout = new QHBoxLayout(SearchPanel);
    panelLayout->addStretch();
    FindButton = new QPushButton(HostText(CMN_FIND_CAP), SearchPanel);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    FindButton->setDefault(true);
    panelLayout->addWidget(FindButton);
    layout->addWidget(SearchPanel);

    GuardedConnect(FindButton, &QPushButton::clicked, this, [this] {
        // A value still in its editor counts.
        SearchVLE->CommitEdit();
        FindButtonClick();
    });
}

TCustomNavigatorForm::~TCustomNavigatorForm() = default;

void TCustomNavigatorForm::SetSearchProps() {}

TSearchQuery TCustomNavigatorForm::ParseSQL() { return {}; }

void TCustomNavigatorForm::FindButtonClick() {}

}  // namespace ovintra::host
