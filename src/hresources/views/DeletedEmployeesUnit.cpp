/*
 * Lists the deleted employees in a modal dialog and restores the chosen one. Reload reads the
 * records into the model behind the grid, then sets the note, the selection and the button. A
 * restore copies the current row's record, asks, restores by id, and then reads both this list and
 * the data module's employee query again. The grid's row number is the index into the model's
 * vector, which holds only until the next Reload.
 */
#include "hresources/views/DeletedEmployeesUnit.h"

#include "host/ErrorDisplay.h"
#include "host/MessageBoxes.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ovintra::hresources {

namespace {

// In the order of the cases in TDeletedEmployeesModel::data and of the widths in the form's
// constructor.
const char* const kTitles[] = {"Prezime i ime", "Kod", "Obrisao", "Obrisan"};
constexpr int kColumns = static_cast<int>(std::size(kTitles));

// Auto-default is switched off because in a QDialog the Enter key would otherwise press such a
// button, here possibly the one that restores. The parent owns the button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

db::TZConnection& Connection() { return db::RequireConnection(DM().ZConnection()); }

// The list shows what its query finds; read again, it shows the employee put back.
void RefreshEmployeeList() {
    db::TZQuery& employees = *DM().EmployeeZQ;
    // A query in any state but browsing, such as editing or inserting, is left alone, since
    // closing it would put the unsaved entry at risk. The restored employee then shows once the
    // query is next opened.
    if (!employees.Active() || employees.State() != db::TDataSetState::dsBrowse) return;
    employees.Close();
    employees.Open();
}

}  // namespace

void TDeletedEmployeesModel::SetRows(std::vector<TDeletedEmployee> rows) {
    // The swap must happen between begin and end: the grid then drops its old indexes, and with
    // them the current row, which is why Reload selects one again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TDeletedEmployeesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TDeletedEmployeesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TDeletedEmployeesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const TDeletedEmployee& e = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    // Trimmed so that a missing first or last name leaves no stray space.
    case 0: return (e.lastname + u' ' + e.firstname).trimmed();
    case 1: return e.code;
    case 2: return e.deletedBy;
    case 3: return e.deletedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default: return {};
    }
}

QVariant TDeletedEmployeesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

TDeletedEmployeesForm::TDeletedEmployeesForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("DeletedEmployeesForm"));
    setWindowTitle(QStringLiteral("Obrisani zaposleni"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(720, 440);

    auto* layout = new QVBoxLayout(this);
    DeletedGrid = new QTableView(this);
    DeletedGrid->setObjectName(QStringLiteral("DeletedGrid"));
    DeletedGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DeletedGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DeletedGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DeletedGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DeletedGrid->verticalHeader()->setDefaultSectionSize(DeletedGrid->fontMetrics().height() + 6);
    DeletedGrid->verticalHeader()->hide();
    // The grid is made the parent because setModel does not take ownership; the model goes when
    // the dialog frees the grid.
    model_ = new TDeletedEmployeesModel(DeletedGrid);
    DeletedGrid->setModel(model_);
    const QFontMetrics metrics = DeletedGrid->fontMetrics();
    auto width = [&](const char* sample) { return metrics.horizontalAdvance(QString::fromUtf8(sample)) + 16; };
    // Measured from sample texts in the grid's own font, so the columns fit at any font size. The
    // last one is only a starting width, as that section stretches.
    const int widths[kColumns] = {width("Prezime Prezimenić Imenko"), width("000000"), width("korisnik.ime"),
                                  width("00.00.0000 00:00")};
    for (int c = 0; c < kColumns; ++c) DeletedGrid->setColumnWidth(c, widths[c]);
    DeletedGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DeletedGrid, 1);

    auto* bottom = new QHBoxLayout;
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    RestoreButton = Button(this, "RestoreButton", QStringLiteral("&Vrati"));
    CloseButton = Button(this, "CloseButton", QStringLiteral("&Zatvori"));
    bottom->addWidget(NoteLabel, 1);
    bottom->addWidget(RestoreButton);
    bottom->addWidget(CloseButton);
    layout->addLayout(bottom);

    host::GuardedConnect(RestoreButton, &QPushButton::clicked, this, [this] { RestoreButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // A double click takes the same path as the button, question included.
    host::GuardedConnect(DeletedGrid, &QTableView::doubleClicked, this, [this] { RestoreButtonClick(); });
    // Comes last because Reload uses the grid, the model, the label and the button made above.
    host::RunGuarded([this] { Reload(); });
}

void TDeletedEmployeesForm::Reload() {
    model_->SetRows(ReadDeletedEmployees(Connection()));
    NoteLabel->setText(model_->rowCount() == 0 ? QStringLiteral("Nema obrisanih zaposlenih.")
                                               : QStringLiteral("Obrisanih: %1").arg(model_->rowCount()));
    if (model_->rowCount() > 0) DeletedGrid->selectRow(0);
    // Reload runs many times, and UniqueConnection keeps the slot from being connected once more
    // on each run. It works with a member function, not with a lambda.
    connect(DeletedGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDeletedEmployeesForm::UpdateButtons, Qt::UniqueConnection);
    // Called directly because the signal cannot be relied on here: on the first load it is
    // connected only after the row was selected, and a model reset clears the selection without
    // emitting it.
    UpdateButtons();
}

// Tests the same current index that RestoreButtonClick uses, so the button is enabled just when
// there is a row to restore.
void TDeletedEmployeesForm::UpdateButtons() { RestoreButton->setEnabled(DeletedGrid->currentIndex().isValid()); }

void TDeletedEmployeesForm::RestoreButtonClick() {
    const QModelIndex current = DeletedGrid->currentIndex();
    if (!current.isValid()) return;
    // A copy, so the record outlasts any change of the model's rows while the question is open.
    const TDeletedEmployee employee = model_->Rows().at(static_cast<std::size_t>(current.row()));
    if (!host::Confirm(
            QStringLiteral("Vratiti obrisanog zaposlenog %1 sa svim njegovim podacima?").arg(employee.Name()),
            host::TModalResult::No))
        return;
    const TRestoreOutcome outcome = RestoreEmployee(Connection(), employee.id);
    // Runs whatever the outcome, a refusal included. The message comes last, when both lists
    // already show the new state.
    Reload();
    RefreshEmployeeList();
    host::ShowInformation(RestoreOutcomeText(outcome));
}

void ShowDeletedEmployees(QWidget* owner) {
    // Created with new because the form deletes itself on closing; the pointer must not be used
    // after exec returns.
    auto* form = new TDeletedEmployeesForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
