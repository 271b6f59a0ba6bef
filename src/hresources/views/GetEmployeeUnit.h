#pragma once

// The employee picker: a modal dialog with the search panel on the left and the
// employee list on the right, working on the data module's one EmployeeZQ, and
// the three routines through which other modules pick employees.

#include "host/Interfaces.h"
#include "platform/Export.h"

#include <QDialog>

class QFrame;
class QPushButton;
class QSplitter;

namespace ovintra::hresources {

class THResourcesNavigatorForm;
class THResourcesViewerForm;

class OV_EXPORT TGetEmployeeForm : public QDialog {
    Q_OBJECT

public:
    // The dialog's designed size, used when it opens centred.
    static constexpr int DesignedWidth = 900;
    static constexpr int DesignedHeight = 560;

    explicit TGetEmployeeForm(QWidget* parent = nullptr);
    ~TGetEmployeeForm() override;

    QWidget* NavigatorPanel;
    QSplitter* Splitter1;
    QWidget* ViewerPanel;
    QWidget* BottomPanel;
    QFrame* Bevel1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    THResourcesNavigatorForm* FNavigator;
    THResourcesViewerForm* FViewer;

    // True once the user has chosen.
    bool Selected = false;

    void FormCreate();
    void OKButtonClick();
    void CancelButtonClick();
};

// Fills the record from the current row of EmployeeZQ; empty values give empty texts.
OV_EXPORT void FillEmployeeDesc(host::TEmployeeDesc& employee);

// True when the user chose; EmployeeZQ is then on the chosen employee.
OV_EXPORT bool GetEmployee();
// True when the user chose; the record is then filled, otherwise left alone.
OV_EXPORT bool GetEmployee(host::TEmployeeDesc& employee);
// Several employees, marked in the list; without marks the current one. The
// array is left alone when the user cancels.
OV_EXPORT bool GetEmployee(host::TEmployeeDescArr& employees);

}  // namespace ovintra::hresources
