// ovintra-admin: maintenance of the host database from the command line.

#include "AdminCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

using namespace ovintra::admin;

namespace {

// Pads each name to 18 characters so the summaries line up; a longer name is printed whole and
// pushes its summary to the right.
void overview(QTextStream& s) {
    s << "Upotreba: ovintra-admin NAREDBA [OPCIJE]   (ovintra-admin NAREDBA --help: opcije naredbe)\n\nNaredbe:\n";
    for (const AdminCommand& c : AdminCommands()) s << "  " << c.name.leftJustified(18) << c.summary << "\n";
}

// Looks at the raw arguments because the answer decides which application object to create, and
// Qt's own argument list exists only after that.
bool Paints(int argc, char** argv) {
    if (argc < 2) return false;
    for (const AdminCommand& c : AdminCommands())
        if (c.paints && c.name == QString::fromLocal8Bit(argv[1])) return true;
    return false;
}

}  // namespace

// Picks the application type, takes the command name off the arguments and hands the rest to the
// matching entry of AdminCommands, whose result becomes the exit code.
int main(int argc, char** argv) {
    // Fonts need a GUI application; a command that only writes files needs no display.
    const bool paints = Paints(argc, argv);
    // Must come before QGuiApplication is constructed, which reads the variable then. A platform
    // the user has set is kept.
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        paints ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("ovintra-admin");
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandIo io{out, err};

    // Drops the program name. Taken from Qt rather than argv, so options Qt consumed itself are
    // already gone.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        overview(err);
        return ExitUsage;
    }
    // After this args holds only what belongs to the command.
    const QString name = args.takeFirst();
    if (name == "help" || name == "--help" || name == "-h") {
        overview(out);
        return ExitOk;
    }
    // The first entry with the name wins, and the name must match exactly, including case.
    for (const AdminCommand& c : AdminCommands())
        if (c.name == name) return c.run(args, io);
    // Unknown names and an empty call write to the error stream; help that was asked for goes to
    // standard output.
    err << "ovintra-admin: nepoznata naredba " << name << "\n\n";
    overview(err);
    return ExitUsage;
}
