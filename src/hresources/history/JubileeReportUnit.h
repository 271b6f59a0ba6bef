#pragma once

// "Jubilarne nagrade": the employees now listed (the rows of EmployeeZQ) whose
// years at the employer reach 10, 20, 30, 35 or 40 within a chosen period (the
// current year by default), with the day each reaches it (service/Jubilee.h);
// shown in a grid, exported to CSV (UTF-8 with a byte order mark, for
// spreadsheets) and printed through the console. Releases itself when closed.

#include "hresources/history/ReportModel.h"
#include "hresources/history/ReportWindow.h"
#include "hresources/service/Jubilee.h"
#include "platform/Export.h"

class QDateEdit;

namespace ovintra::hresources {

using TJubileeReportModel = TReportModel<TJubileeRow>;

class OV_EXPORT TJubileeReportForm : public TReportWindow {
    Q_OBJECT

public:
    explicit TJubileeReportForm(QWidget* owner = nullptr);

    QDateEdit* FromEdit() const { return fromEdit_; }
    QDateEdit* ToEdit() const { return toEdit_; }
    TJubileeReportModel* Model() const { return model_; }

    // Finds the jubilees of the period in FromEdit and ToEdit; a period that ends before it begins is refused.
    void CalculateButtonClick() override;

protected:
    QString Period() const override;
    QString ExportFileName() const override;

private:
    QDateEdit* fromEdit_;
    QDateEdit* toEdit_;
    TJubileeReportModel* model_;
};

// The list's command: the window, owned by `owner`, shown modally.
OV_EXPORT void ShowJubileeReport(QWidget* owner);

}  // namespace ovintra::hresources
