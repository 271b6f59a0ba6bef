/*
 * Translates the console's arguments into a CommandLine value and produces the matching help text.
 * Parsing and help both fill their parser from the same Options, so an option added there and in
 * AddTo appears in the help as well. Nothing here prints or exits: a problem is returned in
 * `error`, and the caller decides what to do with it.
 */
#include "console/CommandLine.h"

#include <QCommandLineParser>

namespace ovintra::console {

namespace {

struct Options {
    QCommandLineOption help{{"h", "help"}, "Prikazuje ovu pomoć."};
    QCommandLineOption database{"database", "Baza podataka: sqlite:PUTANJA ili mysql://korisnik@server:port/baza.",
                                "URL"};
    QCommandLineOption settings{"settings", "Datoteka podešavanja konzole (INI).", "FILE"};
    QCommandLineOption moduleDir{"module-dir", "Folder sa bibliotekama modula.", "DIR"};
    QCommandLineOption screenshot{"screenshot", "Iscrtava glavni prozor u PNG datoteku i završava.", "FILE"};
    QCommandLineOption openEmployee{"open-employee", "Otvara detalje zaposlenog sa datim ID.", "ID"};
    QCommandLineOption press{"press",
                             "Uz --screenshot: pre slike pritiska taster prozora, npr. F5 (pokreće pretragu); "
                             "može više puta.",
                             "TASTER"};
    QCommandLineOption state{"state",
                             "Uz --screenshot: upisuje u JSON datoteku šta slika prikazuje (aktivna tabela, "
                             "otvoreni prozori).",
                             "FILE"};

    void AddTo(QCommandLineParser& parser) {
        parser.setApplicationDescription("Ovintra konzola");
        parser.addOptions({help, database, settings, moduleDir, screenshot, openEmployee, press, state});
    }
};

}  // namespace

// Stops at the first problem, so when `error` is set the fields after that point keep their
// defaults. The first element of `arguments` is taken as the program name, as QCommandLineParser
// expects. An option that is absent and one given an empty value both leave an empty string in the
// text fields.
CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    Options options;
    options.AddTo(parser);
    CommandLine result;
    // parse() only reports failure, whereas process() would print a message and end the program
    // itself.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = "Nepoznat argument: " + parser.positionalArguments().first();
        return result;
    }
    result.help = parser.isSet(options.help);
    result.databaseUrl = parser.value(options.database);
    result.settingsFile = parser.value(options.settings);
    result.moduleDir = parser.value(options.moduleDir);
    result.screenshot = parser.value(options.screenshot);
    if (parser.isSet(options.openEmployee)) {
        bool ok = false;
        const int id = parser.value(options.openEmployee).toInt(&ok);
        // `12a` fails the conversion and `0` fails the range test; without the option,
        // openEmployee stays empty.
        if (!ok || id < 1) {
            result.error = "--open-employee traži ceo broj veći od nule, a ne: " + parser.value(options.openEmployee);
            return result;
        }
        result.openEmployee = id;
    }
    for (const QString& text : parser.values(options.press)) {
        const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
        // A key sequence can hold several chords: `Ctrl+F` counts as one and passes, `Ctrl+K,
        // Ctrl+C` counts as two and is refused. An unrecognised name can still give a non-empty
        // sequence, hence the test for Key_unknown.
        if (key.isEmpty() || key.count() != 1 || key[0].key() == Qt::Key_unknown) {
            result.error = "--press traži jedan taster, npr. F5 ili Ctrl+F, a ne: " + text;
            return result;
        }
        result.keys << key;
    }
    result.stateFile = parser.value(options.state);
    // This has to wait until the keys and the state file have been read. It tests values, so
    // `--screenshot ""` counts as no screenshot.
    if ((!result.keys.isEmpty() || !result.stateFile.isEmpty()) && result.screenshot.isEmpty()) {
        result.error = QStringLiteral("--press i --state idu uz --screenshot");
        return result;
    }
    return result;
}

QString CommandLineHelp() {
    QCommandLineParser parser;
    Options options;
    options.AddTo(parser);
    // Printed before the application object exists, so Qt knows neither the program's name
    // nor the user's language: its own words are put in Serbian here.
    QString help = parser.helpText();
    // These replacements match Qt's English wording exactly; a phrase that differs is left
    // untranslated, without an error.
    help.replace(QStringLiteral("Usage: <executable_name>"), QStringLiteral("Upotreba: ovintra-console"));
    help.replace(QStringLiteral("[options]"), QStringLiteral("[opcije]"));
    help.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOpcije:\n"));
    return help;
}

}  // namespace ovintra::console
