#pragma once

// The employee list: the grid DBG on the data module's EmployeeDS with the
// fourteen list columns, the commands to add, edit and delete employees, the
// transport zones and the options, and on the pop-up menu the column choice,
// the CSV and Excel exports and printing through the console. The frame never loads
// employees itself: it shows what the search or OpenEmployee last loaded.

#include "host/TCustomViewerForm.h"
#include "hresources/views/ListSettings.h"
#include "platform/Export.h"

#include <QIcon>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTimer;

namespace ovintra::hresources {

class OV_EXPORT THResourcesViewerForm : public host::TCustomViewerForm {
    Q_OBJECT

public:
    explicit THResourcesViewerForm(QWidget* parent = nullptr);
    ~THResourcesViewerForm() override;

    QAction* EmployeeAdd;
    QAction* EmployeeEdit;
    QAction* EmployeeDelete;
    QAction* TransportZones;
    QAction* ServiceReport;
    QAction* JubileeReport;
    QAction* EmployeeOptions;
    // Pop-up menu only, a command like the ones above: "Uvoz iz CSV".
    QAction* ImportCSV;
    // Pop-up menu only: they change nothing, so they stay usable when the commands are off.
    QAction* ExportCSV;
    QAction* ExportXLSX;
    QAction* PrintList;
    // "Zaposlenih: N"
    QLabel* StatusLabel;
    // Finds as the user types (after a short pause), by last name, first name, code
    // or identity number prefix; emptied, the list shows the navigator's search again.
    QLineEdit* QuickSearchEdit;
    // The pause after the last keystroke before the quick search runs.
    static constexpr int QuickSearchDelayMs = 250;
    void QuickSearchRun();

    // The frame's images: add, edit, delete, export, print, transport zones, options, service report, jubilees.
    const std::vector<QIcon>& ImageList() const { return FImageList; }

    // When set, a double-click on a data row runs this instead of EmployeeEdit.
    std::function<void()> OnRowDblClick;

    void EmployeeAddExecute();
    void EmployeeEditExecute();
    void EmployeeDeleteExecute();
    void TransportZonesExecute();
    void ServiceReportExecute();
    void JubileeReportExecute();
    void EmployeeOptionsExecute();
    void ExportCSVExecute();
    void ExportXLSXExecute();
    void ImportCSVExecute();
    void PrintListExecute();

    // The user's stored columns and widths; nothing without an open connection.
    void LoadListSettings();
    void SaveListSettings();
    // Which list's settings this frame keeps (ListSettings.h): the console's
    // list by default, the picker's for the picker's frame.
    void SetListName(const QString& list) { FListName = list; }
    // "Računaj godine staža" decides whether "Godine staža" shows: hidden while
    // the option is off, the user's choice while it is on.
    void ApplyWorkingYearsOption();
    // Commands without the user's right disabled, saying why; the protected
    // columns gone without the right to see them (ViewerRights.cpp).
    void ApplyRights();

protected:
    void DBGDblClick() override;
    void ColumnsVisibilityExecute() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateStatus();
    bool Connected() const;

    std::vector<QIcon> FImageList;
    bool FSettingsLoaded = false;
    QTimer* FQuickSearchTimer;
    QString FListName = QLatin1String(kConsoleList);
    // The user's choice for "Godine staža", kept while the option hides the column.
    bool FWorkingYearsChosen = true;
};

}  // namespace ovintra::hresources
