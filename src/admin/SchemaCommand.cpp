/*
 * Prints the schema's DDL for the chosen engine without opening a database.
 */
#include "SchemaCommand.h"

#include "CommandLine.h"
#include "hostdb/SchemaDdl.h"

namespace ovintra::admin {

int RunSchemaCommand(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Ispisuje DDL šeme Ovintra konzole.");
    const QCommandLineOption dialect("dialect", "Baza: mysql ili sqlite.", "engine");
    parser.addOption(dialect);
    if (const int done = ParseCommandLine(parser, "schema", args, io); done >= 0) return done;
    if (!parser.positionalArguments().isEmpty()) {
        io.err << "ovintra-admin schema: neočekivan argument " << parser.positionalArguments().first() << "\n";
        return ExitUsage;
    }

    // Lower-casing accepts "MySQL" as well as "mysql". A missing option gives an empty value,
    // which matches neither name and ends in the usage error below, so engine is set whenever the
    // loop is reached.
    const QString name = parser.value(dialect).toLower();
    db::Engine engine;
    if (name == "mysql")
        engine = db::Engine::MySQL;
    else if (name == "sqlite")
        engine = db::Engine::SQLite;
    else {
        io.err << "ovintra-admin schema: --dialect mora biti mysql ili sqlite\n";
        return ExitUsage;
    }
    // Each statement gets its semicolon here and a blank line after it, so the output can be fed
    // to a database client as a script.
    for (const QString& statement : hostdb::SchemaDdl(engine)) io.out << statement << ";\n\n";
    return ExitOk;
}

}  // namespace ovintra::admin
