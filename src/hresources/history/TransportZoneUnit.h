#pragma once

// The window in which the user keeps the table of transport zones and their
// prices (EmployeeTransportZoneZQ, read afresh each time the window is made).
// No printing. Shown modally; it releases itself when closed.

#include "hresources/history/ListEditorForm.h"
#include "platform/Export.h"

namespace ovintra::hresources {

class OV_EXPORT TTransportZoneForm : public TListEditorForm {
    Q_OBJECT

public:
    explicit TTransportZoneForm(QWidget* owner = nullptr);

    widgets::TDBNavigator* DBN() const { return Navigator(); }
    widgets::TDBGrid* DBGrid() const { return Grid(); }
    QPushButton* CancelButton() const { return CloseButton(); }

    void FormCreate();
};

// The list's "Zone prevoza": the window, owned by `owner`, shown modally.
OV_EXPORT void ShowTransportZones(QWidget* owner);

}  // namespace ovintra::hresources
