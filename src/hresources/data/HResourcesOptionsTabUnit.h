#pragma once

// The module's options page: shown as the module's tab in the console's
// options dialog and inside the module's own options dialog.

#include "platform/Export.h"

#include <QFrame>
#include <QPointer>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ovintra::widgets {
class TSpinEdit;
}

namespace Ui {
class THResourcesOptionsTabFrame;
}

namespace ovintra::hresources {

class OV_EXPORT THResourcesOptionsTabFrame : public QFrame {
    Q_OBJECT

public:
    explicit THResourcesOptionsTabFrame(QWidget* parent = nullptr);
    ~THResourcesOptionsTabFrame() override;

    // Shows the stored settings, or their defaults for absent keys and while the
    // data module has no connection.
    void OptionsToControls();
    // Refuses, with a message naming the entry, what the page must not store:
    // a card library path that is not absolute (the library is loaded only by
    // an absolute path, so another file cannot be found in its place).
    void CheckValues();
    // Checks, then writes all four settings; without a connection it refuses and writes nothing.
    void ControlsToOptions();

    QGroupBox* GeneralGB;
    QCheckBox* CalculateWorkingYearsCB;
    QLineEdit* SCDLLLE;
    // Shown while the library path is not absolute.
    QLabel* SCDLLNoteL;
    QLabel* Label1;
    widgets::TSpinEdit* SCMEMADDRSE;
    QLabel* Label2;
    widgets::TSpinEdit* SCMEMSIZESE;
    // Shown while a stored or typed memory size was more than the card identifier's column holds.
    QLabel* SCMEMSIZENoteL;

private:
    void ShowPathNote();
    void ShowSizeNote(qlonglong wanted);

    std::unique_ptr<Ui::THResourcesOptionsTabFrame> ui;
};

// The frame made for the console's options dialog, between its CreateFrame and DestroyFrame.
OV_EXPORT extern QPointer<THResourcesOptionsTabFrame> OptionTab;

}  // namespace ovintra::hresources
