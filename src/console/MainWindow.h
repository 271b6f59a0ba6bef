#pragma once

// The console's window: the module selector and the active module's navigator
// frame in the search area on the left, its viewer frame in the main area, the
// viewer's commands in a tool bar and a menu, the module's caption, description
// and icon above the viewer.

#include "host/Interfaces.h"

#include <QMainWindow>
#include <QPointer>

#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QToolBar;

namespace ovintra::console {

class TConsole;

class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainWindow(TConsole& console, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Adds the console's loaded snap-ins and shows the first one.
    void AddLoadedModules();
    void ActivateModule(host::ISnapin* snapin);
    host::ISnapin* ActiveSnapin() const;
    void ShowOptions();
    void PrintActiveGrid();
    // Takes the modules' frames and commands out of the window before the
    // modules are unloaded: they own them.
    void DetachModules();

private:
    struct Module {
        host::TIntfPtr<host::ISnapin> snapin;
        host::TIntfPtr<host::IViewer> viewer;
        host::TIntfPtr<host::INavigable> navigator;
        QPointer<QWidget> viewerFrame;
        QPointer<QWidget> navigatorFrame;
        QAction* selectAction = nullptr;
        bool loaded = false;
    };
    void ActivateIndex(int index);
    void HideActive();
    void ShowCommands(Module& module);
    void UpdateStatus();

    TConsole& console_;
    std::vector<Module> modules_;
    int active_ = -1;
    QListWidget* moduleList_;
    QStackedWidget* navigatorStack_;
    QStackedWidget* viewerStack_;
    QLabel* moduleIcon_;
    QLabel* moduleCaption_;
    QLabel* moduleDescription_;
    QToolBar* toolBar_;
    QMenu* actionsMenu_;
    QMenu* modulesMenu_;
    QLabel* statusUser_;
};

}  // namespace ovintra::console
