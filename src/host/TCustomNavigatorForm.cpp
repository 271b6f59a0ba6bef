/*
 * Lays out a search form whose searches all end in a click of FindButton, whether they start from
 * Enter in the editor, F5 or the mouse. That click first commits the value still being edited and
 * then calls the virtual FindButtonClick, so a subclass sees complete values. The search hooks do
 * nothing here and are meant to be overridden.
 */
#include "host/TCustomNavigatorForm.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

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
    FindButton->setToolTip(QStringLiteral("Enter ili F5 pokreće pretragu; Ctrl+F prelazi na uslove pretrage."));
    ClearButton = new QPushButton(QStringLiteral("Oči&sti"), SearchPanel);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setAutoDefault(false);
    ClearButton->setToolTip(QStringLiteral("Briše sve uslove pretrage (Ctrl+Backspace)."));
    panelLayout->addWidget(ClearButton);
    panelLayout->addWidget(FindButton);
    layout->addWidget(SearchPanel);

    GuardedConnect(FindButton, &QPushButton::clicked, this, [this] {
        // A value still in its editor counts.
        SearchVLE->CommitEdit();
        FindButtonClick();
    });
    // Clicking the button rather than calling the handler keeps the commit and the error guard in
    // the path, and a disabled button blocks the search from the keyboard too.
    connect(SearchVLE, &TValueListEditor::SubmitRequested, FindButton, &QPushButton::click);
    connect(ClearButton, &QPushButton::clicked, this, &TCustomNavigatorForm::ClearSearchValues);
    auto* clear = new QAction(this);
    clear->setObjectName(QStringLiteral("ClearSearch"));
    clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    // Ctrl+Backspace works only while the focus is inside this form, unlike the two window-wide
    // shortcuts below.
    clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(clear, &QAction::triggered, this, &TCustomNavigatorForm::ClearSearchValues);
    addAction(clear);

    FocusSearch = new QAction(QStringLiteral("Uslovi pretrage"), this);
    FocusSearch->setObjectName(QStringLiteral("FocusSearch"));
    FocusSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FocusSearch->setShortcutContext(Qt::WindowShortcut);
    connect(FocusSearch, &QAction::triggered, this, [this] {
        SearchVLE->setFocus(Qt::ShortcutFocusReason);
        // With no current row currentRow is -1, and max(0, -1) selects row 0; otherwise the row
        // stays. Column 1 holds the values.
        SearchVLE->setCurrentCell(std::max(0, SearchVLE->currentRow()), 1);
    });
    addAction(FocusSearch);
    RunSearch = new QAction(HostText(CMN_FIND_CAP), this);
    RunSearch->setObjectName(QStringLiteral("RunSearch"));
    RunSearch->setShortcut(QKeySequence(Qt::Key_F5));
    RunSearch->setShortcutContext(Qt::WindowShortcut);
    connect(RunSearch, &QAction::triggered, FindButton, &QPushButton::click);
    addAction(RunSearch);
}

void TCustomNavigatorForm::ClearSearchValues() {
    // The open editor is committed before the values are emptied, so text still being typed cannot
    // be written back afterwards.
    SearchVLE->CommitEdit();
    for (const QString& key : SearchVLE->Keys()) SearchVLE->SetValues(key, QString());
    SearchVLE->setFocus(Qt::OtherFocusReason);
    SearchVLE->setCurrentCell(0, 1);
}

TCustomNavigatorForm::~TCustomNavigatorForm() = default;

void TCustomNavigatorForm::SetSearchProps() {}

// The default statement has no text and no parameters.
TSearchQuery TCustomNavigatorForm::ParseSQL() { return {}; }

void TCustomNavigatorForm::FindButtonClick() {}

}  // namespace ovintra::host
