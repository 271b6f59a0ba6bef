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
    // data module has no connection. The options are every console's (the card
    // library among them): a user without the right to the options and users sees
    // them read only, each control saying why.
    void OptionsToControls();
    // Refuses, with a message naming the entry, what the page must not store:
    // a card library path that is not absolute (the library is loaded only by
    // an absolute path, so another file cannot be found in its place).
    void CheckValues();
    // Checks, then writes all four settings; without a connection it refuses and writes nothing.
    // A page shown read only writes nothing.
    void ControlsToOptions();
    // Whether the user may change the options (the page is not read only).
    bool Writable() const;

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
