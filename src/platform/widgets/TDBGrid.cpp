/*
 * Shows a dataset as a table and keeps two positions equal: the view's current cell and the
 * dataset's cursor. A move in the view reaches the dataset through currentChanged and
 * MoveDataSetTo; a move in the dataset comes back through FollowDataSet. The flag following_ and
 * the counter changingRows_ stop one direction from setting off the other. Cell text is written
 * before the cursor leaves the row, and a refused value keeps its editor open. Rebind builds the
 * chain of data model, grid model and view anew for each source.
 */
#include "platform/widgets/TDBGrid.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/widgets/TDBGridDelegate.h"
#include "platform/widgets/TDBGridModel.h"
#include "platform/widgets/TDataSetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <QFontMetrics>

#include <algorithm>

namespace ovintra::widgets {

using db::TDataSetState;

namespace {
constexpr TDBGridOptions kDefaultOptions =
    TDBGridOption::dgEditing | TDBGridOption::dgTitles | TDBGridOption::dgIndicator | TDBGridOption::dgColumnResize |
    TDBGridOption::dgColLines | TDBGridOption::dgRowLines | TDBGridOption::dgTabs | TDBGridOption::dgConfirmDelete |
    TDBGridOption::dgCancelOnExit;
constexpr int kIndicatorWidth = 14;
}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), options_(kDefaultOptions) {
    // Delegate() casts itemDelegate() back to this class without a check, so no other kind of
    // delegate may be set.
    setItemDelegate(new TDBGridDelegate(this));
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    // Lets SetRowHeight go below the style's usual minimum height.
    rows->setMinimumSectionSize(1);
    rows->setFixedWidth(kIndicatorWidth);
    rows->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView* titles = horizontalHeader();
    titles->setStretchLastSection(false);
    titles->setHighlightSections(false);
    // Sizing a column to its contents would read the cells of many rows.
    titles->setResizeContentsPrecision(0);
    // QTableView makes these connections itself; a double click on a header border would otherwise
    // resize to the contents.
    disconnect(titles, SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeColumnToContents(int)));
    disconnect(rows, SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeRowToContents(int)));
    connect(titles, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Hiding a column or setting its width in code also signals a resize. Only sizes that come
        // from outside ApplyColumns are kept, so a column with a default width does not gain a
        // fixed one.
        if (applyingColumns_ || !gridModel_) return;
        if (const TColumn* column = ColumnForField(gridModel_->FieldAt(logical)))
            const_cast<TColumn*>(column)->Width = size;
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) { FocusMoved(from, to); });
    ApplyOptions();
}

TDBGrid::~TDBGrid() {
    // The handler captures this, so it must be taken off the source before the grid goes.
    if (source_) source_->RemoveUpdateRecordHandlers(this);
    // ~QWidget clears the focus and so signals a focus change, after this part of the grid is gone.
    if (qApp) disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

db::TDataSet* TDBGrid::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

void TDBGrid::SetDataSource(db::TDataSource* source) {
    if (source_ == source) return;
    if (source_) source_->RemoveUpdateRecordHandlers(this);
    source_ = source;
    // When the source asks for pending input, the text of an open cell editor is written to its
    // field. The grid is the key by which the handler is removed again.
    if (source_) source_->AddUpdateRecordHandler(this, [this] { WriteOpenEditor(); });
    Rebind();
}

void TDBGrid::Rebind() {
    // The old models stay alive until the view has let go of them in setModel. The members are
    // cleared first, so that without a source both remain null, which the other methods take as
    // "nothing to show".
    TDataSetModel* oldData = dataModel_;
    TDBGridModel* oldGrid = gridModel_;
    dataModel_ = nullptr;
    gridModel_ = nullptr;
    if (source_) {
        dataModel_ = new TDataSetModel(source_, this);
        // While the dataset adds, drops or rereads rows the view moves its current
        // index by itself; that must not move the dataset in the middle of its change.
        // These run before the view hears of the change, and the ends after it.
        auto begin = [this] { ++changingRows_; };
        connect(dataModel_, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
        connect(dataModel_, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
        connect(dataModel_, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(dataModel_, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
        // Qt calls directly connected slots in the order they were connected. Created between the
        // two groups, the grid model passes a change on after begin has counted it and before end
        // releases it; moving this line would break that order.
        gridModel_ = new TDBGridModel(this, dataModel_);
        auto end = [this] {
            // Changes can nest, so the cursor is followed only when the last one ends. The lower
            // bound keeps an end without a begin from making the count negative.
            changingRows_ = std::max(0, changingRows_ - 1);
            // A row added or dropped before the current one shifts the view but not the cursor.
            if (changingRows_ == 0) FollowDataSet();
        };
        connect(dataModel_, &QAbstractItemModel::rowsInserted, this, end);
        connect(dataModel_, &QAbstractItemModel::rowsRemoved, this, end);
        connect(dataModel_, &QAbstractItemModel::modelReset, this, end);
        connect(dataModel_, &QAbstractItemModel::layoutChanged, this, end);
    }
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(gridModel_);
    // setModel gives the view a new selection model but does not delete the old one. The grid
    // model goes before the data model it was built on.
    delete oldSelection;
    delete oldGrid;
    delete oldData;
    if (!gridModel_) return;
    connect(dataModel_, &TDataSetModel::currentRowChanged, this, [this] { FollowDataSet(); });
    connect(gridModel_, &QAbstractItemModel::modelReset, this, [this] {
        // A reset can bring other fields, so the columns are laid out before FollowDataSet looks
        // for a visible one.
        ApplyColumns();
        FollowDataSet();
    });
    connect(source_, &db::TDataSource::stateChanged, this, [this] {
        if (gridModel_) gridModel_->IndicatorChanged();
    });
    ApplyColumns();
    FollowDataSet();
}

// --- columns ----------------------------------------------------------------

int TDBGrid::AddColumn(const TColumn& column) {
    columns_.push_back(column);
    ApplyColumns();
    return ColumnCount() - 1;
}

void TDBGrid::SetColumns(std::vector<TColumn> columns) {
    columns_ = std::move(columns);
    ApplyColumns();
}

// Gives the first match, ignoring case, or -1. The result is a place in columns_, not a column
// number of the model.
int TDBGrid::ColumnIndexOf(const QString& fieldName) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

void TDBGrid::SetColumnVisible(int index, bool visible) {
    Column(index).Visible = visible;
    ApplyColumns();
}

const TColumn* TDBGrid::ColumnForField(const db::TField* field) const {
    if (!field) return nullptr;
    const int index = ColumnIndexOf(field->FieldName());
    return index < 0 ? nullptr : &columns_[static_cast<std::size_t>(index)];
}

// Maps a configured column to the model's column number; -1 when there is no model, the dataset is
// closed or it has no such field.
int TDBGrid::LogicalColumnOf(const TColumn& column) const {
    if (!dataModel_) return -1;
    const db::TDataSet* dataSet = DataSet();
    const db::TField* field = dataSet && dataSet->Active() ? dataSet->FindField(column.FieldName) : nullptr;
    return field ? dataModel_->ColumnOf(field) : -1;
}

// A column without a width of its own shows its title whole and about as many
// characters as its field holds, up to a sensible limit; computed from the field,
// never from the rows, so it costs nothing with many rows.
int TDBGrid::DefaultColumnWidth(int logical) const {
    const db::TField* field = gridModel_->FieldAt(logical);
    const QFontMetrics metrics(font());
    const QString title = gridModel_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    // A string field of size 50 counts as 24 characters and one of size 2 as 4. A display width
    // set on the field overrides these figures, without the limits.
    int chars = 10;
    if (field) {
        switch (field->DataType()) {
        case db::TFieldType::ftString: chars = std::clamp(field->Size(), 4, 24); break;
        case db::TFieldType::ftBoolean: chars = 4; break;
        case db::TFieldType::ftSmallint: chars = 6; break;
        default: chars = 10; break;
        }
        if (field->DisplayWidth() > 0) chars = field->DisplayWidth();
    }
    // With an average character width of 7, ten characters need 7 * 10 + 8 = 78 pixels; a title 50
    // pixels wide needs 66, so the column gets 78. The result does not go below 40.
    const int forTitle = metrics.horizontalAdvance(title) + 16;
    const int forValues = metrics.averageCharWidth() * chars + 8;
    return std::max({forTitle, forValues, 40});
}

// Lays out the header from columns_; it has to run after each change to that list or to the
// model's fields. applyingColumns_ keeps the resizes made here from being stored as the user's
// widths.
void TDBGrid::ApplyColumns() {
    if (!gridModel_) return;
    applyingColumns_ = true;
    QHeaderView* titles = horizontalHeader();
    const int count = gridModel_->columnCount();
    // With no columns configured, each field of the model is shown at its default width.
    if (columns_.empty()) {
        for (int logical = 0; logical < count; ++logical) {
            setColumnHidden(logical, false);
            setColumnWidth(logical, DefaultColumnWidth(logical));
        }
    } else {
        // With model columns A, B, C and a list of C, A, section C moves to place 0 and A to place
        // 1; B was not listed and is hidden. moveSection wants visual places, while hiding and
        // widths go by logical numbers.
        std::vector<bool> listed(static_cast<std::size_t>(count), false);
        int visual = 0;
        for (const TColumn& column : columns_) {
            const int logical = LogicalColumnOf(column);
            // An unknown field takes no visual place, so the columns after it close up.
            if (logical < 0) continue;
            listed[static_cast<std::size_t>(logical)] = true;
            titles->moveSection(titles->visualIndex(logical), visual++);
            setColumnHidden(logical, !column.Visible);
            setColumnWidth(logical, column.Width > 0 ? column.Width : DefaultColumnWidth(logical));
        }
        for (int logical = 0; logical < count; ++logical)
            if (!listed[static_cast<std::size_t>(logical)]) setColumnHidden(logical, true);
    }
    applyingColumns_ = false;
    // A change in columns_ is no change of the model, so the header has to be told to read its
    // titles again.
    if (count > 0) emit gridModel_->headerDataChanged(Qt::Horizontal, 0, count - 1);
}

// --- options ----------------------------------------------------------------

void TDBGrid::SetOptions(TDBGridOptions options) {
    options_ = options;
    ApplyOptions();
}

void TDBGrid::ApplyOptions() {
    const bool editing = options_.testFlag(TDBGridOption::dgEditing);
    setEditTriggers(editing ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                            : QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setVisible(options_.testFlag(TDBGridOption::dgTitles));
    verticalHeader()->setVisible(options_.testFlag(TDBGridOption::dgIndicator));
    horizontalHeader()->setSectionResizeMode(options_.testFlag(TDBGridOption::dgColumnResize) ? QHeaderView::Interactive
                                                                                              : QHeaderView::Fixed);
    // Qt has one switch for both directions, so either option turns the lines on.
    setShowGrid(options_.testFlag(TDBGridOption::dgColLines) || options_.testFlag(TDBGridOption::dgRowLines));
    setTabKeyNavigation(options_.testFlag(TDBGridOption::dgTabs));
    setSelectionBehavior(options_.testFlag(TDBGridOption::dgRowSelect) ? QAbstractItemView::SelectRows
                                                                       : QAbstractItemView::SelectItems);
    setSelectionMode(options_.testFlag(TDBGridOption::dgMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                                     : QAbstractItemView::SingleSelection);
    // The selection keeps its active colours without focus when dgAlwaysShowSelection is set. They
    // are read from the application palette, because the grid's own may hold an earlier setting
    // and could not be put back from itself.
    QPalette colours = palette();
    const QPalette normal = QApplication::palette(this);
    const bool always = options_.testFlag(TDBGridOption::dgAlwaysShowSelection);
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, normal.color(always ? QPalette::Active : QPalette::Inactive, role));
    setPalette(colours);
}

int TDBGrid::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TDBGrid::SetRowHeight(int pixels) {
    verticalHeader()->setDefaultSectionSize(pixels);
    // Rows already laid out keep their old height otherwise.
    verticalHeader()->reset();
}

// --- cursor -----------------------------------------------------------------

db::TField* TDBGrid::SelectedField() const {
    const QModelIndex current = currentIndex();
    return gridModel_ && current.isValid() ? gridModel_->FieldAt(current.column()) : nullptr;
}

// Place of the current cell's column in columns_; it is -1 too when the grid shows its fields
// without configured columns.
int TDBGrid::SelectedIndex() const {
    const db::TField* field = SelectedField();
    return field ? ColumnIndexOf(field->FieldName()) : -1;
}

std::vector<int> TDBGrid::SelectedRows() const {
    // Selected cells in rows 3, 1 and 3 give 1, 3: sorted, each row once. Without multi-selection,
    // or with nothing selected, the dataset's row stands in, and the list is empty if there is
    // none.
    std::vector<int> rows;
    if (options_.testFlag(TDBGridOption::dgMultiSelect) && selectionModel()) {
        for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    if (rows.empty() && gridModel_ && gridModel_->CurrentRow() >= 0) rows.push_back(gridModel_->CurrentRow());
    return rows;
}

int TDBGrid::FirstVisibleColumn() const {
    const int count = gridModel_ ? gridModel_->columnCount() : 0;
    // Walks the columns as they stand on screen but returns the logical number, which is what
    // model indexes take.
    for (int visual = 0; visual < count; ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(logical)) return logical;
    }
    return -1;
}

// Brings the view to the dataset's row. Each change of the current index is wrapped in following_,
// because currentChanged runs inside the call and would otherwise send the dataset a move of its
// own.
void TDBGrid::FollowDataSet() {
    if (!gridModel_) return;
    gridModel_->IndicatorChanged();
    const int row = gridModel_->CurrentRow();
    const QModelIndex current = currentIndex();
    // No row, or one the model does not hold, leaves the view without a current cell.
    if (row < 0 || row >= gridModel_->rowCount()) {
        if (current.isValid() && selectionModel()) {
            following_ = true;
            selectionModel()->clearCurrentIndex();
            following_ = false;
        }
        return;
    }
    // On the right row already: leaving now keeps the user's column, selection and scroll
    // position.
    if (current.isValid() && current.row() == row) return;
    int column = current.isValid() && !isColumnHidden(current.column()) ? current.column() : FirstVisibleColumn();
    if (column < 0) return;
    following_ = true;
    const auto command = options_.testFlag(TDBGridOption::dgRowSelect)
                             ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                             : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(gridModel_->index(row, column), command);
    following_ = false;
    scrollTo(currentIndex());
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base commits an open cell editor first, so it writes the row it was opened on.
    QTableView::currentChanged(current, previous);
    // Moves the grid makes itself, and shifts during a row change, must not reach the dataset.
    // Below, a step to another column of the same row does not touch it either.
    if (following_ || changingRows_ > 0 || !gridModel_ || !current.isValid()) return;
    if (current.row() != gridModel_->CurrentRow()) MoveDataSetTo(current.row());
}

void TDBGrid::MoveDataSetTo(int row) {
    db::TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return;
    const int from = gridModel_->CurrentRow();
    // Leaving an unchanged new row drops it, and the rows after it move up by one.
    if (dataSet->State() == TDataSetState::dsInsert && !dataSet->Modified() && from >= 0 && row > from) --row;
    try {
        // Record numbers start at 1. With an unchanged new row at 2, going to row 5 aims at row 4
        // once the new one is dropped, so record 5 is asked for; going to row 1 is not shifted and
        // asks for record 2.
        dataSet->SetRecNo(row + 1);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    // Refused or not, the grid shows where the dataset stands.
    FollowDataSet();
}

// Moves the current cell by rows and leaves the dataset to currentChanged. A refused cell text
// stops the move.
void TDBGrid::MoveCurrentBy(int rows) {
    if (!gridModel_ || gridModel_->rowCount() == 0 || !CommitOpenEditor()) return;
    const QModelIndex current = currentIndex();
    const int from = current.isValid() ? current.row() : std::max(gridModel_->CurrentRow(), 0);
    // Of 10 rows, a step of 3 from row 8 ends at row 9, and a step of -5 from row 2 ends at row 0.
    const int to = std::clamp(from + rows, 0, gridModel_->rowCount() - 1);
    if (to == from && current.isValid()) return;
    const int column = current.isValid() ? current.column() : FirstVisibleColumn();
    if (column < 0) return;
    setCurrentIndex(gridModel_->index(to, column));
}

// --- cell editors -------------------------------------------------------------

TDBGridDelegate* TDBGrid::Delegate() const { return static_cast<TDBGridDelegate*>(itemDelegate()); }

// Returns false only when the model refused the text; with no editor open there is nothing to
// refuse. commitData has no result, so an old refusal is forgotten first and the model is asked
// afterwards.
bool TDBGrid::CommitOpenEditor() {
    QWidget* editor = Delegate()->OpenEditor();
    if (!editor || !gridModel_) return true;
    gridModel_->ForgetRefusal();
    commitData(editor);
    return !gridModel_->Refused();
}

// Writes straight to the field, without the model. Nothing is caught here, so a refused text
// reaches the caller as an exception.
void TDBGrid::WriteOpenEditor() {
    if (!Delegate()->OpenEditor() || !gridModel_) return;
    const QModelIndex index = Delegate()->OpenIndex();
    db::TField* field = gridModel_->FieldAt(index.column());
    // The field holds the value of the dataset's current record, so text typed in another row must
    // not be written to it.
    if (!field || index.row() != gridModel_->CurrentRow() || !(gridModel_->flags(index) & Qt::ItemIsEditable)) return;
    const QString text = Delegate()->OpenText();
    // Unchanged text is not written, so merely opening a cell does not alter the record.
    if (text != field->Text()) field->SetText(text);
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // After a refusal the editor stays open with the typed text, as long as it still belongs to
    // the current cell. RevertModelCache, the hint Escape gives, closes it in any case.
    const bool keep = hint != QAbstractItemDelegate::RevertModelCache && gridModel_ && gridModel_->Refused() &&
                      editor == Delegate()->OpenEditor() && Delegate()->OpenIndex() == currentIndex();
    if (keep) return;
    QTableView::closeEditor(editor, hint);
}

void TDBGrid::ReportErrorLater(std::exception_ptr error) {
    // One refusal can be met several times while focus and cell change; until the first has been
    // shown, later ones are dropped.
    if (reportPending_) return;
    reportPending_ = true;
    // Queued, so the report runs after the event that caused it has been dealt with. With the grid
    // as context, Qt drops the call if the grid is destroyed first; the exception_ptr keeps the
    // exception alive until then.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            // The message returns the focus to the cell it is about.
            Delegate()->FocusEditor();
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& refusal) {
                ReportError(refusal);
            }
            // Cleared only after the report, so errors raised while the handler runs are dropped
            // as well.
            reportPending_ = false;
        },
        Qt::QueuedConnection);
}

// In an empty list there is no cell to open: a click opens the one under it on
// a new row, so that a "..." button (a date picker) can start the first row. Left
// unchanged, the row goes as any new row does.
bool TDBGrid::StartFirstRow(int logical) {
    // True means the click is used up, also when Append was refused and reported; false leaves it
    // to the normal handling. Only an open, writable and empty dataset in browse state qualifies.
    db::TDataSet* dataSet = DataSet();
    if (!gridModel_ || !dataSet || !dataSet->Active() || !options_.testFlag(TDBGridOption::dgEditing) ||
        dataSet->ReadOnly() || gridModel_->rowCount() > 0 || dataSet->State() != TDataSetState::dsBrowse)
        return false;
    // A click beside the columns gives -1 and falls back to the first visible one.
    if (logical < 0 || isColumnHidden(logical)) logical = FirstVisibleColumn();
    if (logical < 0) return false;
    try {
        dataSet->Append();
    } catch (const std::exception& error) {
        ReportError(error);
        return true;
    }
    const int row = gridModel_->CurrentRow();
    // Append can leave the grid without a row to show; then there is no cell to open.
    if (row < 0 || row >= gridModel_->rowCount()) return true;
    setCurrentIndex(gridModel_->index(row, logical));
    if (gridModel_->flags(currentIndex()) & Qt::ItemIsEditable) edit(currentIndex());
    return true;
}

// --- input ------------------------------------------------------------------

void TDBGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // A click elsewhere first writes the open cell; refused, the cell keeps the focus.
    if (Delegate()->OpenEditor() && at != Delegate()->OpenIndex() && !CommitOpenEditor()) {
        event->accept();
        return;
    }
    // With no cell under the pointer, the column is found from the x position alone.
    if (!at.isValid() && event->button() == Qt::LeftButton &&
        StartFirstRow(columnAt(event->position().toPoint().x()))) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // Called after the base class has done its own work, and not for a double click on the empty
    // area.
    if (indexAt(event->position().toPoint()).isValid() && OnDblClick) OnDblClick(*this);
}

void TDBGrid::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Purely sideways scrolling moves the view, not the cursor.
    if (delta.y() == 0 && delta.x() != 0) {
        QTableView::wheelEvent(event);
        return;
    }
    // One notch of the wheel is one row: away from the user up, towards the user down.
    if (const int notches = wheel_.Add(*event)) MoveCurrentBy(-notches);
    // Accepted even at the first or last row, so that a surrounding scroll area does not start to
    // move.
    event->accept();
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    db::TDataSet* dataSet = DataSet();
    // With a modifier held, the keys below keep their normal table meaning.
    const bool editable = options_.testFlag(TDBGridOption::dgEditing) && dataSet && dataSet->Active() &&
                          !dataSet->ReadOnly() && event->modifiers() == Qt::NoModifier;
    // Keys the open cell editor leaves to the grid move the current cell: its text is written first.
    if (state() == QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Once the text is accepted, the key goes on to the base class, which moves the cell.
            if (!CommitOpenEditor()) {
                event->accept();
                return;
            }
            break;
        default: break;
        }
    }
    // With a cell editor open, these keys do not act on the record, so Escape there does not
    // cancel the whole row.
    if (editable && state() != QAbstractItemView::EditingState) {
        try {
            switch (event->key()) {
            case Qt::Key_Insert:
                dataSet->Insert();
                event->accept();
                return;
            // In an empty grid rowCount() - 1 is -1, so a current row of -1 begins the first row
            // as well.
            case Qt::Key_Down:
                // Below the last row a new one begins, unless the last row is a new one left unchanged.
                if (gridModel_->CurrentRow() == gridModel_->rowCount() - 1 &&
                    !(dataSet->State() == TDataSetState::dsInsert && !dataSet->Modified())) {
                    dataSet->Append();
                    event->accept();
                    return;
                }
                break;
            // Drops the record's changes; in browse state the key passes on to the base class.
            case Qt::Key_Escape:
                if (dataSet->State() != TDataSetState::dsBrowse) {
                    dataSet->Cancel();
                    event->accept();
                    return;
                }
                break;
            default: break;
            }
        } catch (const std::exception& error) {
            ReportError(error);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Climbs the parents, so a cell editor inside the viewport counts as part of the grid.
bool TDBGrid::Owns(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
        if (widget == this) return true;
    return false;
}

void TDBGrid::FocusMoved(QWidget* from, QWidget* to) {
    // A null target means the focus went to no widget of this application, as when the user
    // switches programs; the new row stays then.
    if (!options_.testFlag(TDBGridOption::dgCancelOnExit) || !Owns(from) || !to || Owns(to)) return;
    // Another window (a dialog the grid opened) does not leave the grid.
    if (to->window() != window()) return;
    db::TDataSet* dataSet = DataSet();
    // Only a new row nobody has filled in is dropped; one with changes is kept.
    if (dataSet && dataSet->State() == TDataSetState::dsInsert && !dataSet->Modified()) {
        try {
            dataSet->Cancel();
        } catch (const std::exception& error) {
            ReportError(error);
        }
    }
}

void TDBGrid::EditButtonClicked() {
    const db::TField* field = SelectedField();
    // The text is remembered so that the editor is refreshed only if the handler changed the
    // field; refreshing regardless would wipe out typed text.
    const QString before = field ? field->Text() : QString();
    if (OnEditButtonClick) {
        try {
            OnEditButtonClick(*this);
        } catch (const std::exception& error) {
            ReportError(error);
        }
    }
    // The cell shows what the button wrote; a cancelled dialog leaves the typed text.
    field = SelectedField();
    // The field was looked up anew, since the handler may have moved the cell or changed the
    // dataset.
    if (field && field->Text() != before) Delegate()->RefreshEditor(currentIndex());
}

// The grid's OnError comes first, then the application-wide display.
void TDBGrid::ReportError(const std::exception& error) { ReportControlError(this, error, OnError); }

}  // namespace ovintra::widgets
