// ovintra-console: opens the database, logs the operator in, loads the modules
// of the module folder and shows them.

#include "console/CommandLine.h"
#include "console/Console.h"
#include "console/ConsoleSettings.h"
#include "console/DatabaseSetup.h"
#include "console/FormCapture.h"
#include "console/MainWindow.h"
#include "console/ScreenState.h"
#include "console/ShortcutPress.h"
#include "console/WindowPlacement.h"
#include "host/ErrorDisplay.h"
#include "host/Localization.h"
#include "host/MessageBoxes.h"
#include "host/TGuardedApplication.h"
#include "host/UserRights.h"
#include "platform/widgets/TextFit.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

using namespace ovintra;
using namespace ovintra::console;

namespace {

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void PrintError(const QString& text) { std::fprintf(stderr, "ovintra-console: %s\n", qPrintable(text)); }

// An off-screen run has nobody to answer a box: its text goes to stderr and the
// answer is the one that changes nothing.
host::TModalResult BoxToStderr(const host::TMessageBoxRequest& request) {
    PrintError(request.text);
    return request.buttons == host::TMsgDlgButtons::OK ? host::TModalResult::OK : host::TModalResult::No;
}

void OpenEmployee(TConsole& console, int id) {
    auto service = console.FindModuleAs<host::IEmployeeService>();
    if (!service) {
        host::ShowError(QStringLiteral("Nijedan učitan modul ne otvara zaposlene (nema uslugu zaposlenih)."));
        return;
    }
    service->OpenEmployee(id);
}

// Each key as the user would press it in the window; false when one runs nothing.
bool PressKeys(QWidget& window, const QList<QKeySequence>& keys) {
    for (const QKeySequence& key : keys) {
        const TShortcutResult ran = PressShortcut(window, key);
        if (ran != TShortcutResult::Ran) {
            PrintError(QStringLiteral("taster %1 %2")
                           .arg(key.toString(QKeySequence::PortableText),
                                ran == TShortcutResult::Ambiguous ? QStringLiteral("pokreće više komandi, nijednu")
                                                                  : QStringLiteral("ne pokreće nijednu komandu")));
            return false;
        }
        QApplication::processEvents();
    }
    return true;
}

QJsonObject ScreenStateOf(TConsole& console, const TMainWindow& window, const QJsonArray& dialogs) {
    host::TUserDesc user;
    host::RunGuarded([&] { console.Security().GetUser(user, false); });
    auto rights = console.FindModuleAs<host::IUserRights>();
    host::ISnapin* active = window.ActiveSnapin();
    return {{"window", window.windowTitle()},
            {"user", user.Login},
            {"role", rights ? rights->GetRoleName() : QString()},
            {"module", active ? active->GetName() : QString()},
            {"grid", DescribeGrid(console.GetActiveGrid())},
            {"dialogs", dialogs}};
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = ParseCommandLine(arguments);
    if (!options.error.isEmpty()) {
        PrintError(options.error + "\n" + CommandLineHelp());
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(CommandLineHelp()), stdout);
        return 0;
    }
    const bool offScreen = !options.screenshot.isEmpty();
    if (!HasDisplay()) {
        if (!offScreen) {
            PrintError(QStringLiteral(
                "nema ekrana: ni DISPLAY ni QT_QPA_PLATFORM nije postavljen (no display available).\n"
                "Pokrenite konzolu pod X serverom, npr. xvfb-run -a ovintra-console, ili sa --screenshot FILE."));
            return 3;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Never destroyed: a module library that cannot really be unloaded (the
    // loader keeps it mapped) frees its widgets from its static destructors at
    // exit, and those need the application object still alive.
    auto& app = *new host::TGuardedApplication(argc, argv);
    QCoreApplication::setApplicationName("ovintra");
    // Message boxes without a title of their own, and window decorations, name the program.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ovintra"));
    if (!host::InstallSerbianLocale())
        PrintError(QStringLiteral("prevod Qt dijaloga nije učitan; dijalozi su na engleskom"));
    // Window managers elide a title wider than its window.
    widgets::FitWindowsAsTheyShow();
    if (offScreen) {
        host::SetMessageBoxHook(BoxToStderr);
        SetPasswordPrompt([](const QString&) { return std::optional<QString>(); });
    }

    std::unique_ptr<db::TZConnection> connection;
    try {
        const ConsoleSettings settings(options.settingsFile);
        connection = OpenConsoleDatabase({options.databaseUrl.isEmpty() ? settings.DatabaseUrl() : options.databaseUrl,
                                          settings.DatabasePassword()});
    } catch (...) {
        const QString message = host::ExceptionMessage(std::current_exception());
        PrintError(message);
        if (!offScreen) host::ShowError(message);
        return 1;
    }

    auto console = host::MakeIntf<TConsole>(std::move(connection));
    if (!host::RunGuarded([&] { console->Security().Connect(); })) return 1;
    console->Loader().LoadFolder(options.moduleDir.isEmpty() ? ConsoleSettings::DefaultModuleDir() : options.moduleDir,
                                 console.get());

    int result = 0;
    {
        // Each user's windows open where that user left them; a screenshot run keeps the defaults.
        std::unique_ptr<TWindowPlacement> placement;
        if (host::TUserDesc user; !offScreen && console->Security().GetUser(user, false))
            placement = std::make_unique<TWindowPlacement>(console->Security().GetConnection(), user);
        TMainWindow window(*console);
        window.resize(1280, 800);
        window.show();
        window.AddLoadedModules();
        if (offScreen) {
            QApplication::processEvents();
            if (!PressKeys(window, options.keys)) result = 1;
            QJsonArray dialogs;
            if (options.openEmployee) {
                TFormCapture capture(options.screenshot);
                host::RunGuarded([&] { OpenEmployee(*console, *options.openEmployee); });
                for (const QString& file : capture.Errors()) PrintError("nije upisano: " + file);
                if (!capture.Errors().isEmpty()) result = 1;
                dialogs = capture.Dialogs();
            }
            QApplication::processEvents();
            if (!window.grab().save(options.screenshot, "PNG")) {
                PrintError("ne mogu da upišem " + options.screenshot);
                result = 1;
            }
            if (!options.stateFile.isEmpty() &&
                !WriteScreenState(options.stateFile, ScreenStateOf(*console, window, dialogs))) {
                PrintError("ne mogu da upišem " + options.stateFile);
                result = 1;
            }
        } else {
            if (options.openEmployee) {
                const int id = *options.openEmployee;
                QTimer::singleShot(0, &window,
                                   [&console, id] { host::RunGuarded([&] { OpenEmployee(*console, id); }); });
            }
            result = app.exec();
        }
        window.DetachModules();
    }
    // A module that could not be unloaded still holds the console's connection
    // and frees its objects from its static destructors at exit: keep both alive.
    if (!console->Shutdown()) console.Detach();
    return result;
}
