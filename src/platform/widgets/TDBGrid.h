#pragma once

// A grid over a data source's dataset. Its current row and the dataset's cursor
// follow each other; cells edit the current row through the fields' set-text
// conversion; rows keep one fixed height and columns are never sized by
// reading every row.

#include "platform/Export.h"
#include "platform/db/TDataSource.h"
#include "platform/widgets/ControlErrors.h"
#include "platform/widgets/WheelNotches.h"

#include <QFlags>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <exception>
#include <functional>
#include <vector>

namespace ovintra::widgets {

class TDataSetModel;
class TDBGridDelegate;
class TDBGridModel;

enum class TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

// One column of the grid. Without columns the grid shows every visible field in
// the dataset's order; with them, only these, in this order.
struct OV_EXPORT TColumn {
    QString FieldName;
    // Empty: the field's display label.
    QString Title;
    bool Visible = true;
    // Pixels; 0 for the default.
    int Width = 0;
    bool ReadOnly = false;
    // Non-empty: the cell editor drops down these texts.
    QStringList PickList;
    // cbsEllipsis: the cell editor has a "..." button that runs OnEditButtonClick.
    TColumnButtonStyle ButtonStyle = TColumnButtonStyle::cbsAuto;
};

enum class TDBGridOption {
    dgEditing = 0x1,
    dgTitles = 0x2,
    dgIndicator = 0x4,
    dgColumnResize = 0x8,
    dgColLines = 0x10,
    dgRowLines = 0x20,
    dgTabs = 0x40,
    dgRowSelect = 0x80,
    dgAlwaysShowSelection = 0x100,
    dgConfirmDelete = 0x200,
    dgCancelOnExit = 0x400,
    dgMultiSelect = 0x800,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)

class OV_EXPORT TDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);
    db::TDataSet* DataSet() const;

    // --- columns ------------------------------------------------------------
    const std::vector<TColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TColumn& Column(int index) { return columns_.at(static_cast<std::size_t>(index)); }
    int AddColumn(const TColumn& column);
    void SetColumns(std::vector<TColumn> columns);
    // Index among Columns of the column showing the field, -1 when none does.
    int ColumnIndexOf(const QString& fieldName) const;
    void SetColumnVisible(int index, bool visible);
    // Lays the columns out again after Column(i) was changed.
    int DefaultColumnWidth(int logical) const;
    void ApplyColumns();

    // --- options --------------------------------------------------------------
    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions options);
    int RowHeight() const;
    void SetRowHeight(int pixels);

    // --- cursor and selection ---------------------------------------------------
    // The field of the current cell, null when there is none.
    db::TField* SelectedField() const;
    // Index among Columns of the current cell's column, -1 when none.
    int SelectedIndex() const;
    // Rows (0-based) selected with dgMultiSelect, ascending; the current row otherwise.
    std::vector<int> SelectedRows() const;

    // A double-click on a data cell; a double-click on a title runs nothing.
    std::function<void(TDBGrid& sender)> OnDblClick;
    // The "..." button of a cell editor; SelectedField() names the column.
    std::function<void(TDBGrid& sender)> OnEditButtonClick;
    // Where failures of the grid's own work (moving, writing a cell) go; empty for
    // the application-wide display.
    TControlErrorHandler OnError;

    // Used by the cell editors.
    bool CellEditing() const { return state() == QAbstractItemView::EditingState; }
    const TColumn* ColumnForField(const db::TField* field) const;
    void EditButtonClicked();
    void ReportError(const std::exception& error);
    // Reports a cell's refused text once control is back in the event loop; the
    // refusal repeated before then (the same text committed again) adds nothing.
    void ReportErrorLater(std::exception_ptr error);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // A cell whose text was refused stays open, with that text, until it is
    // corrected or taken back with Esc.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDBGridDelegate* Delegate() const;
    // Writes the open cell editor's text; false when the field refused it.
    bool CommitOpenEditor();
    // Before a post: the text still in an open cell is written, or the post is refused with its error.
    void WriteOpenEditor();
    bool StartFirstRow(int logical);
    void Rebind();
    void FollowDataSet();
    void MoveDataSetTo(int row);
    void MoveCurrentBy(int rows);
    void FocusMoved(QWidget* from, QWidget* to);
    void ApplyOptions();
    bool Owns(const QWidget* widget) const;
    int LogicalColumnOf(const TColumn& column) const;
    int FirstVisibleColumn() const;

    QPointer<db::TDataSource> source_;
    TDataSetModel* dataModel_ = nullptr;
    TDBGridModel* gridModel_ = nullptr;
    std::vector<TColumn> columns_;
    TDBGridOptions options_;
    // The view is being moved to follow the dataset; it must not move the dataset back.
    bool following_ = false;
    bool applyingColumns_ = false;
    int changingRows_ = 0;
    bool reportPending_ = false;
    TWheelNotches wheel_;
};

}  // namespace ovintra::widgets

Q_DECLARE_OPERATORS_FOR_FLAGS(ovintra::widgets::TDBGridOptions)
