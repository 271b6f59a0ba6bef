#pragma once

// The HR office's report of length of service for the employees now listed
// (the rows of EmployeeZQ): service at the employer and in total as of a chosen
// moment (now by default), computed as the "Radni staž" message computes it,
// shown in a grid, exported to CSV (UTF-8 with a byte order mark, for
// spreadsheets) and printed through the console. Releases itself when closed.

#include "hresources/service/ServiceReport.h"
#include "platform/Export.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>

#include <vector>

class QDateTimeEdit;
class QPushButton;
class QTableView;

namespace ovintra::hresources {

class THResourcesDM;

class OV_EXPORT TServiceReportModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<TServiceReportRow> rows);
    const std::vector<TServiceReportRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TServiceReportRow> rows_;
};

// The listed employees of EmployeeZQ as the report reads them; rows not stored yet are left out.
OV_EXPORT std::vector<TServiceEmployee> ListedEmployees(THResourcesDM& dm);

class OV_EXPORT TServiceReportForm : public QDialog {
    Q_OBJECT

public:
    explicit TServiceReportForm(QWidget* owner = nullptr);

    QDateTimeEdit* AsOfEdit() const { return asOfEdit_; }
    QTableView* ReportGrid() const { return grid_; }
    TServiceReportModel* Model() const { return model_; }

    // Computes the report as of the moment in AsOfEdit.
    void CalculateButtonClick();
    // Asks for a file and writes the report to it as CSV.
    void ExportButtonClick();
    void PrintButtonClick();
    // The print parameter text: the caption and the moment as the title.
    QString PrintParams() const;

private:
    QDateTimeEdit* asOfEdit_;
    QTableView* grid_;
    TServiceReportModel* model_;
};

// The list's command: the report window, owned by `owner`, shown modally.
OV_EXPORT void ShowServiceReport(QWidget* owner);

}  // namespace ovintra::hresources
