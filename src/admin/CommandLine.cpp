#include "CommandLine.h"

namespace ovintra::admin {

int ParseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& args, CommandIo& io) {
    const QCommandLineOption help(QStringList{"h", "help"}, "Prikazuje ovu pomoć.");
    parser.addOption(help);
    QStringList words{"ovintra-admin " + command};
    words += args;
    if (!parser.parse(words)) {
        io.err << "ovintra-admin " << command << ": " << parser.errorText() << "\n\n" << parser.helpText();
        return ExitUsage;
    }
    if (parser.isSet(help)) {
        io.out << parser.helpText();
        return ExitOk;
    }
    return -1;
}

}  // namespace ovintra::admin
