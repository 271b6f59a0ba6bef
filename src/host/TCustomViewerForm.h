#pragma once

// The base list frame: a tool bar, the grid DBG on a centre panel, the frame's
// commands (ActionList) with the base's ColumnsVisibility, and a pop-up menu.

#include "host/TActionList.h"
#include "platform/Export.h"

#include <QDialog>
#include <QWidget>

class QMenu;
class QToolBar;
class QCheckBox;

namespace ovintra::widgets {
class TDBGrid;
}

namespace ovintra::host {

class OV_EXPORT TCustomViewerForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int GridRowHeight = 20;

    explicit TCustomViewerForm(QWidget* parent = nullptr);
    ~TCustomViewerForm() override;

    QToolBar* ActionTB;
    QWidget* CenterPanel;
    widgets::TDBGrid* DBG;
    TActionList* ActionList;
    QMenu* PopupMenu;
    QAction* ColumnsVisibility;

    // Enables (or disables) the frame's commands; ColumnsVisibility always stays usable.
    virtual void EnableCommands(bool enable = true);
    bool CommandsEnabled() const { return FCommandsEnabled; }

protected:
    // A double-click on a data row of DBG.
    virtual void DBGDblClick();
    // Lets the user choose the grid's visible columns.
    virtual void ColumnsVisibilityExecute();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FCommandsEnabled = true;
};

// The dialog of ColumnsVisibility: one check box per grid column.
class OV_EXPORT TColumnsVisibilityForm : public QDialog {
    Q_OBJECT

public:
    explicit TColumnsVisibilityForm(widgets::TDBGrid* grid, QWidget* parent = nullptr);
    // Puts the choices into the grid.
    void Apply();

private:
    widgets::TDBGrid* grid_;
    QList<QCheckBox*> boxes_;
};

}  // namespace ovintra::host
