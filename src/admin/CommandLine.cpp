/*
 * Parses a subcommand's words and date arguments without leaving the process: errors come back as
 * an exit code for the caller to return.
 */
#include "CommandLine.h"

namespace ovintra::admin {

int ParseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& args, CommandIo& io) {
    const QCommandLineOption help(QStringList{"h", "help"}, "Prikazuje ovu pomoć.");
    parser.addOption(help);
    // parse() takes the first word for the program's name, so the command goes in front and args
    // are read in full.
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

std::optional<QDateTime> ParseMoment(const QString& text) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // The length test holds the text to exactly ten characters.
    if (day.isValid() && text.size() == 10) return QDateTime(day, QTime(0, 0));
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    if (moment.isValid() && text.size() == 16) return moment;
    return std::nullopt;
}

}  // namespace ovintra::admin
