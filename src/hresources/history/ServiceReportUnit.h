#pragma once

// The HR office's report of length of service for the employees now listed
// (the rows of EmployeeZQ): service at the employer and in total as of a chosen
// moment (now by default), computed as the "Radni staž" message computes it,
// shown in a grid, exported to CSV (UTF-8 with a byte order mark, for
// spreadsheets) and printed through the console. Releases itself when closed.

#include "hresources/history/ReportModel.h"
#include "hresources/history/ReportWindow.h"
#include "hresources/service/ServiceReport.h"
#include "platform/Export.h"

#include <QString>

#include <vector>

class QDateTimeEdit;

namespace ovintra::hresources {

class THResourcesDM;

using TServiceReportModel = TReportModel<TServiceReportRow>;

// The listed employees of EmployeeZQ as the report reads them; rows not stored yet are left out.
OV_EXPORT std::vector<TServiceEmployee> ListedEmployees(THResourcesDM& dm);

class OV_EXPORT TServiceReportForm : public TReportWindow {
    Q_OBJECT

public:
    explicit TServiceReportForm(QWidget* owner = nullptr);

    QDateTimeEdit* AsOfEdit() const { return asOfEdit_; }
    TServiceReportModel* Model() const { return model_; }

    // Computes the report as of the moment in AsOfEdit.
    void CalculateButtonClick() override;

protected:
    QString Period() const override;
    QString ExportFileName() const override;

private:
    QDateTimeEdit* asOfEdit_;
    TServiceReportModel* model_;
};

// The list's command: the report window, owned by `owner`, shown modally.
OV_EXPORT void ShowServiceReport(QWidget* owner);

}  // namespace ovintra::hresources
