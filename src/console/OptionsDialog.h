#pragma once

// The console's options dialog: one tab per module that answers IOptionsTab.
// A tab's frame is made (CreateFrame) when the dialog shows, checked
// (CheckValues) and stored (Update) on OK, and handed back (DestroyFrame)
// when the dialog closes, however it closes.

#include "host/Interfaces.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

class QTabWidget;

namespace ovintra::console {

class TOptionsDialog : public QDialog {
    Q_OBJECT

public:
    TOptionsDialog(std::vector<host::TIntfPtr<host::IOptionsTab>> tabs, QWidget* parent = nullptr);
    ~TOptionsDialog() override;

    QTabWidget* PageControl() const { return pages_; }
    // Checks every tab, then stores every tab; the dialog closes only when all
    // tabs accepted their values and stored them.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Tab {
        host::TIntfPtr<host::IOptionsTab> intf;
        QPointer<QWidget> frame;
        bool created = false;
    };
    void CreateFrames();
    void DestroyFrames();

    std::vector<Tab> tabs_;
    QTabWidget* pages_;
};

}  // namespace ovintra::console
