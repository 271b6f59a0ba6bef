#pragma once

// "Jubilarne nagrade": the employees now listed (the rows of EmployeeZQ) whose
// years at the employer reach 10, 20, 30, 35 or 40 within a chosen period (the
// current year by default), with the day each reaches it (service/Jubilee.h);
// shown in a grid, exported to CSV (UTF-8 with a byte order mark, for
// spreadsheets) and printed through the console. Releases itself when closed.

#include "hresources/service/Jubilee.h"
#include "platform/Export.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QDateEdit;
class QTableView;

namespace ovintra::hresources {

class OV_EXPORT TJubileeReportModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<TJubileeRow> rows);
    const std::vector<TJubileeRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TJubileeRow> rows_;
};

class OV_EXPORT TJubileeReportForm : public QDialog {
    Q_OBJECT

public:
    explicit TJubileeReportForm(QWidget* owner = nullptr);

    QDateEdit* FromEdit() const { return fromEdit_; }
    QDateEdit* ToEdit() const { return toEdit_; }
    QTableView* ReportGrid() const { return grid_; }
    TJubileeReportModel* Model() const { return model_; }

    // Finds the jubilees of the period in FromEdit and ToEdit; a period that ends before it begins is refused.
    void CalculateButtonClick();
    void ExportButtonClick();
    void PrintButtonClick();
    QString PrintParams() const;

private:
    QDateEdit* fromEdit_;
    QDateEdit* toEdit_;
    QTableView* grid_;
    TJubileeReportModel* model_;
};

// The list's command: the window, owned by `owner`, shown modally.
OV_EXPORT void ShowJubileeReport(QWidget* owner);

}  // namespace ovintra::hresources
