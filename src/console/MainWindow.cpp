/*
 * Builds the console's window and switches it between modules. A choice from the module menu, the
 * console's callback or the list itself ends as a change of the list's current row, and that
 * signal runs ActivateIndex. It hides the old module, then loads the new one if needed and shows
 * its frames and commands. A row in moduleList_ and an index in modules_ mean the same module, and
 * active_ is such an index or -1. DetachModules has to run before the modules' libraries are
 * unloaded.
 */
#include "console/MainWindow.h"

#include "console/Console.h"
#include "console/EmployeeServiceMenu.h"
#include "console/OptionsDialog.h"
#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"
#include "host/Mnemonics.h"
#include "host/TActionList.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ovintra::console {

namespace {

constexpr int kIconSize = 32;

QWidget* EmptyPage(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("Nijedan modul nije učitan."), parent);
    label->setObjectName("NoModuleLabel");
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Builds an empty window; AddLoadedModules fills it later. Widgets created here without a parent
// get one when a layout, the dock or the status bar takes them.
TMainWindow::TMainWindow(TConsole& console, QWidget* parent)
    : QMainWindow(parent),
      console_(console),
      moduleList_(new QListWidget),
      navigatorStack_(new QStackedWidget),
      viewerStack_(new QStackedWidget),
      moduleIcon_(new QLabel),
      moduleCaption_(new QLabel),
      moduleDescription_(new QLabel),
      toolBar_(new QToolBar(QStringLiteral("Komande modula"), this)),
      statusUser_(new QLabel) {
    setObjectName("MainWindow");
    setWindowTitle(QStringLiteral("Ovintra"));

    moduleList_->setObjectName("ModuleList");
    moduleList_->setIconSize(QSize(kIconSize, kIconSize));
    moduleList_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    navigatorStack_->setObjectName("NavigatorStack");
    auto* searchArea = new QWidget;
    searchArea->setObjectName("SearchArea");
    auto* searchLayout = new QVBoxLayout(searchArea);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addWidget(moduleList_);
    searchLayout->addWidget(navigatorStack_, 1);
    auto* dock = new QDockWidget(QStringLiteral("Pretraga"), this);
    dock->setObjectName("SearchDock");
    // The dock can be moved to another edge, but not closed or floated, so the module list cannot
    // be lost.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    dock->setWidget(searchArea);
    dock->setMinimumWidth(300);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    moduleIcon_->setObjectName("ModuleIcon");
    moduleCaption_->setObjectName("ModuleCaption");
    QFont captionFont = moduleCaption_->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    captionFont.setBold(true);
    moduleCaption_->setFont(captionFont);
    moduleDescription_->setObjectName("ModuleDescription");
    auto* header = new QWidget;
    header->setObjectName("ModuleHeader");
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 4, 6, 4);
    headerLayout->addWidget(moduleIcon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(moduleCaption_);
    texts->addWidget(moduleDescription_);
    headerLayout->addLayout(texts, 1);

    viewerStack_->setObjectName("ViewerStack");
    // Stays visible until a module supplies a viewer frame.
    viewerStack_->addWidget(EmptyPage(viewerStack_));
    auto* mainArea = new QWidget;
    mainArea->setObjectName("MainArea");
    auto* mainLayout = new QVBoxLayout(mainArea);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(header);
    mainLayout->addWidget(viewerStack_, 1);
    setCentralWidget(mainArea);

    toolBar_->setObjectName("ModuleToolBar");
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&Datoteka"));
    fileMenu->setObjectName("FileMenu");
    QAction* print = fileMenu->addAction(QStringLiteral("Š&tampaj tabelu…"));
    print->setObjectName("PrintAction");
    print->setShortcut(QKeySequence::Print);
    QAction* options = fileMenu->addAction(QStringLiteral("&Opcije…"));
    options->setObjectName("OptionsAction");
    fileMenu->addSeparator();
    QAction* quit = fileMenu->addAction(QStringLiteral("&Izlaz"));
    quit->setObjectName("ExitAction");
    quit->setShortcut(QKeySequence::Quit);
    modulesMenu_ = menuBar()->addMenu(QStringLiteral("&Moduli"));
    modulesMenu_->setObjectName("ModulesMenu");
    actionsMenu_ = menuBar()->addMenu(QStringLiteral("&Akcije"));
    actionsMenu_->setObjectName("ActionsMenu");
    host::AssignMnemonics(actionsMenu_);
    AddEmployeeServiceMenu(*menuBar(), console_);

    host::GuardedConnect(print, &QAction::triggered, this, [this] { PrintActiveGrid(); });
    host::GuardedConnect(options, &QAction::triggered, this, [this] { ShowOptions(); });
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // The single way into ActivateIndex: code that wants another module sets the list's row
    // instead of calling it, which keeps the list and the window in step.
    host::GuardedConnect(moduleList_, &QListWidget::currentRowChanged, this, [this](int row) { ActivateIndex(row); });

    statusUser_->setObjectName("StatusUser");
    statusBar()->addPermanentWidget(statusUser_);
    console_.SetActivateSnapin([this](host::ISnapin* snapin) { ActivateModule(snapin); });
    // User and database are read once, here; a later change of either does not reach the status
    // bar.
    UpdateStatus();
}

TMainWindow::~TMainWindow() {
    // The callback holds this window's pointer, so the console must drop it before the window
    // goes.
    console_.SetActivateSnapin({});
    // If the owner has detached the modules already, this finds none and changes nothing.
    DetachModules();
}

// Appends an entry for each module the loader holds without looking for earlier ones, so call
// DetachModules before filling the window again.
void TMainWindow::AddLoadedModules() {
    for (const auto& loaded : console_.Loader().Modules()) {
        Module module;
        module.snapin = loaded->snapin;
        // Either interface may be null, as a module need not offer both; later code tests each
        // before use.
        module.viewer = module.snapin.Query<host::IViewer>();
        module.navigator = module.snapin.Query<host::INavigable>();
        const QString name = module.snapin->GetName();
        const QIcon icon(module.snapin->GetImage());
        auto* item = new QListWidgetItem(icon, name, moduleList_);
        item->setToolTip(module.snapin->GetDescription());
        module.selectAction = modulesMenu_->addAction(icon, name);
        module.selectAction->setCheckable(true);
        // Taken before push_back, so it equals both the module's coming index and the row its list
        // item just got.
        const int index = int(modules_.size());
        host::GuardedConnect(module.selectAction, &QAction::triggered, this,
                             [this, index] { moduleList_->setCurrentRow(index); });
        modules_.push_back(std::move(module));
    }
    // As tall as its entries, up to four; the navigator gets the rest.
    const int rows = std::clamp(moduleList_->count(), 1, 4);
    // An empty list has no row 0 and gives -1, hence the height guessed from the font. Three
    // modules with a 36 pixel hint and a 1 pixel frame make 3 * 36 + 2 + 2 = 112.
    const int hinted = moduleList_->sizeHintForRow(0);
    const int rowHeight = hinted > 0 ? hinted : moduleList_->fontMetrics().height() + 8;
    moduleList_->setFixedHeight(rows * rowHeight + 2 * moduleList_->frameWidth() + 2);
    // Setting the row emits currentRowChanged, which activates the first module.
    if (!modules_.empty() && moduleList_->currentRow() < 0) moduleList_->setCurrentRow(0);
}

// A snap-in that is not in the window leaves the selection as it is.
void TMainWindow::ActivateModule(host::ISnapin* snapin) {
    for (std::size_t i = 0; i < modules_.size(); ++i)
        if (modules_[i].snapin.get() == snapin) moduleList_->setCurrentRow(int(i));
}

host::ISnapin* TMainWindow::ActiveSnapin() const { return active_ < 0 ? nullptr : modules_[active_].snapin.get(); }

// Returns at once when nothing is active, so it can be called at any time.
void TMainWindow::HideActive() {
    if (active_ < 0) return;
    Module& old = modules_[active_];
    old.selectAction->setChecked(false);
    toolBar_->clear();
    // Clearing only takes the commands out of the window; the module's own actions live on and
    // return at its next activation.
    actionsMenu_->clear();
    // Viewer and navigator are guarded separately, so a failure in one does not keep the other
    // from being hidden.
    if (old.viewer) host::RunGuarded([&] { old.viewer->Hide(); });
    if (old.navigator) host::RunGuarded([&] { old.navigator->HideNavigator(); });
    active_ = -1;
}

void TMainWindow::ActivateIndex(int index) {
    // The list reports -1 when it has no current row.
    if (index == active_ || index < 0 || index >= int(modules_.size())) return;
    HideActive();
    Module& module = modules_[index];
    // Set before the module is called, so ActiveSnapin already names the new module during its
    // Load and Show.
    active_ = index;
    module.selectAction->setChecked(true);

    const QString name = module.snapin->GetName();
    setWindowTitle(QStringLiteral("Ovintra – %1").arg(name));
    moduleCaption_->setText(name);
    moduleDescription_->setText(module.snapin->GetDescription());
    moduleIcon_->setPixmap(
        module.snapin->GetImage().scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The menu keeps an Alt shortcut of its own under the module's name.
    QSet<QChar> taken;
    // The actions menu's own letter is left out, or its previous title would block a letter that
    // is about to become free. The letters of the other menus, such as D in &Datoteka, count as
    // taken.
    for (const QAction* menu : menuBar()->actions())
        if (menu != actionsMenu_->menuAction()) taken.insert(host::MnemonicOf(menu->text()));
    actionsMenu_->setTitle(host::WithMnemonic(name, taken));

    if (module.viewer) {
        // Load runs at the first activation, not at startup. If the guarded call reports failure,
        // loaded stays false and the next activation tries again.
        if (!module.loaded) module.loaded = host::RunGuarded([&] { module.viewer->Load(module.snapin.get()); });
        host::RunGuarded([&] {
            // The frame is asked for once and kept. Should the module delete it, the QPointer
            // turns null and a new one is fetched here.
            if (!module.viewerFrame) {
                module.viewerFrame = module.viewer->GetFrame();
                if (module.viewerFrame) viewerStack_->addWidget(module.viewerFrame);
            }
            module.viewer->Show();
            if (module.viewerFrame) viewerStack_->setCurrentWidget(module.viewerFrame);
        });
        // The action list is read at each activation, after Load, so commands a module creates
        // while loading are included.
        ShowCommands(module);
    }
    if (module.navigator) {
        host::RunGuarded([&] {
            if (!module.navigatorFrame) {
                module.navigatorFrame = module.navigator->GetFrame();
                if (module.navigatorFrame) navigatorStack_->addWidget(module.navigatorFrame);
            }
            module.navigator->ShowNavigator();
            if (module.navigatorFrame) navigatorStack_->setCurrentWidget(module.navigatorFrame);
        });
    }
}

void TMainWindow::ShowCommands(Module& module) {
    toolBar_->clear();
    actionsMenu_->clear();
    host::TActionList* list = module.viewer->GetActionList();
    if (!list) return;
    for (QAction* action : list->Actions()) {
        if (!action) continue;
        // The same QAction goes into the tool bar and the menu, so a change of its text or enabled
        // state shows in both.
        toolBar_->addAction(action);
        actionsMenu_->addAction(action);
    }
}

void TMainWindow::ShowOptions() {
    std::vector<host::TIntfPtr<host::IOptionsTab>> tabs;
    // All modules are asked, not just the active one.
    for (const Module& module : modules_)
        if (auto tab = module.snapin.Query<host::IOptionsTab>()) tabs.push_back(std::move(tab));
    TOptionsDialog dialog(std::move(tabs), this);
    dialog.exec();
}

void TMainWindow::PrintActiveGrid() {
    const QString title = active_ < 0 ? QStringLiteral("Ovintra") : modules_[active_].snapin->GetName();
    // Printing is left to the print module, found by its name. For a module called Zaposleni the
    // parameters are "title:Zaposleni;header:".
    console_.RunModule(host::HostText(host::CMN_PRINT_WIZ_NAME), "title:" + title + ";header:");
}

void TMainWindow::DetachModules() {
    // Must come first, while modules_ still holds the active module that is to be hidden.
    HideActive();
    // Keeps the clearing below from sending row changes to ActivateIndex while the modules are
    // being removed.
    moduleList_->blockSignals(true);
    for (Module& module : modules_) {
        for (QWidget* frame : {module.viewerFrame.data(), module.navigatorFrame.data()}) {
            if (!frame) continue;
            frame->hide();
            // Without a parent the frame is no longer deleted along with the window.
            frame->setParent(nullptr);
        }
    }
    // Emptied before modulesMenu_, which owns the selectAction objects and deletes them when
    // cleared.
    modules_.clear();
    moduleList_->clear();
    modulesMenu_->clear();
    moduleList_->blockSignals(false);
}

void TMainWindow::UpdateStatus() {
    host::TUserDesc user;
    // If the user cannot be read, the status bar still gets its text from whatever fields were
    // filled in.
    host::RunGuarded([&] { console_.Security().GetUser(user, false); });
    // Trimming drops the joining space when one name is missing; when both are, the login is shown
    // instead.
    const QString name = (user.FirstName + ' ' + user.LastName).trimmed();
    const auto* conn = console_.Security().GetConnection();
    statusUser_->setText(
        QStringLiteral("Korisnik: %1   Baza: %2")
            .arg(name.isEmpty() ? user.Login : name, conn ? conn->Settings().DisplayUrl() : QString()));
}

}  // namespace ovintra::console
