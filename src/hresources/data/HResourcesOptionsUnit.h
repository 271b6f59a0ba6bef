#pragma once

// The module's own options dialog: the options page on one tab, OK and Cancel.
// It frees itself when it closes.

#include "platform/Export.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace ovintra::hresources {

class THResourcesOptionsTabFrame;

class OV_EXPORT TOptionsForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int OptionsTabHelpContext = 13004;

    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    QTabWidget* PageControl;
    QWidget* GeneralTS;
    THResourcesOptionsTabFrame* FOptionsTab;
    QWidget* BottomPanel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void OKButtonClick();
};

}  // namespace ovintra::hresources
