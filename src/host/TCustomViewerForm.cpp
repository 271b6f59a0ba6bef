/*
 * Builds a viewer of a toolbar above a grid, with a popup menu and an action list, and a second
 * dialog that chooses which grid columns are visible. A double-click and Enter on a row meet in
 * the virtual DBGDblClick, both inside the error guard. The column dialog works on the viewer's
 * own grid and pairs its check boxes with the columns by position, so the column order must not
 * change while it is open.
 */
#include "host/TCustomViewerForm.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"
#include "host/Mnemonics.h"
#include "host/RightsLook.h"
#include "platform/db/TDataSet.h"
#include "platform/widgets/TDBGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace ovintra::host {

TCustomViewerForm::TCustomViewerForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TCustomViewerForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ActionTB = new QToolBar(this);
    ActionTB->setObjectName(QStringLiteral("ActionTB"));
    layout->addWidget(ActionTB);

    CenterPanel = new QWidget(this);
    CenterPanel->setObjectName(QStringLiteral("CenterPanel"));
    auto* centerLayout = new QVBoxLayout(CenterPanel);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    DBG = new widgets::TDBGrid(CenterPanel);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->SetRowHeight(GridRowHeight);
    centerLayout->addWidget(DBG);
    layout->addWidget(CenterPanel, 1);

    ActionList = new TActionList(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    ColumnsVisibility = ActionList->AddAction(QStringLiteral("ColumnsVisibility"), HostText(CMN_COLUMNS_VISIBILITY_CAP),
                                              [this] { ColumnsVisibilityExecute(); });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    AssignMnemonics(PopupMenu);
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the grid's viewport, not of its frame and
    // headers, so it is the viewport that maps it to the screen.
    GuardedConnect(DBG, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& pos) { PopupMenu->popup(DBG->viewport()->mapToGlobal(pos)); });
    // This is a plain callback rather than a signal, so the guard that GuardedConnect gives
    // elsewhere is put in by hand.
    DBG->OnDblClick = [this](widgets::TDBGrid&) { RunGuarded([this] { DBGDblClick(); }); };
    DBG->installEventFilter(this);
}

bool TCustomViewerForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a row does what a double-click on it does.
    if (watched == DBG && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DBG->currentIndex().isValid() &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            RunGuarded([this] { DBGDblClick(); });
            // Returning true keeps the key from the grid, which would otherwise handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TCustomViewerForm::~TCustomViewerForm() = default;

void TCustomViewerForm::EnableCommands(bool enable) {
    FCommandsEnabled = enable;
    // ColumnsVisibility is left out and keeps its state. For the others, enable = false turns them
    // off, while enable = true turns on only those whose refusal text is empty.
    for (QAction* action : ActionList->Actions())
        // A command the user has no right to stays off (RightsLook).
        if (action != ColumnsVisibility) action->setEnabled(enable && RefusalOf(action).isEmpty());
}

void TCustomViewerForm::DBGDblClick() {}

void TCustomViewerForm::ColumnsVisibilityExecute() {
    // The grid must outlive the dialog, which keeps a pointer to it. The check boxes take effect
    // only through Apply, so Cancel changes no column's visibility.
    TColumnsVisibilityForm form(DBG, this);
    if (form.exec() == QDialog::Accepted) form.Apply();
}

TColumnsVisibilityForm::TColumnsVisibilityForm(widgets::TDBGrid* grid, QWidget* parent) : QDialog(parent), grid_(grid) {
    setObjectName(QStringLiteral("TColumnsVisibilityForm"));
    setWindowTitle(HostText(CMN_COLUMNS_VISIBILITY_CAP));
    // Without columns of its own the grid shows the dataset's visible fields: make
    // those its columns, so that each can be hidden.
    if (grid_->ColumnCount() == 0 && grid_->DataSet()) {
        std::vector<widgets::TColumn> columns;
        for (db::TField* field : grid_->DataSet()->Fields())
            if (field->Visible()) columns.push_back(widgets::TColumn{field->FieldName()});
        grid_->SetColumns(std::move(columns));
    }
    auto* layout = new QVBoxLayout(this);
    // Has no parent until setWidget below hands it to the scroll area, which then owns it.
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    // Every column gets a box, hidden ones included, so that box i stands for column i; Apply
    // depends on this.
    for (int i = 0; i < grid_->ColumnCount(); ++i) {
        const widgets::TColumn& column = grid_->Column(i);
        QString title = column.Title;
        // The caption is the column's own title, else the field's display label, else the field
        // name, which also serves when the dataset has no such field.
        if (title.isEmpty() && grid_->DataSet())
            if (db::TField* field = grid_->DataSet()->FindField(column.FieldName)) title = field->DisplayLabel();
        auto* box = new QCheckBox(title.isEmpty() ? column.FieldName : title, list);
        box->setObjectName(column.FieldName + QStringLiteral("CB"));
        box->setChecked(column.Visible);
        listLayout->addWidget(box);
        boxes_ << box;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(HostText(CMN_OK_CAP), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(HostText(CMN_CANCEL_CAP), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Call it after the dialog was accepted. The loop stops at the shorter of the two lists: with 5
// boxes and 4 columns it sets columns 0 to 3 and ignores the last box.
void TColumnsVisibilityForm::Apply() {
    for (int i = 0; i < boxes_.size() && i < grid_->ColumnCount(); ++i)
        grid_->SetColumnVisible(i, boxes_[i]->isChecked());
}

}  // namespace ovintra::host
