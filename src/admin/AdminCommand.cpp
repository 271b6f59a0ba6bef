/*
 * Holds the table that ties each ovintra-admin subcommand's name to its summary and to the
 * function that runs it. The functions themselves come from the included units, so this code only
 * lists them and runs none.
 */
#include "AdminCommand.h"

#include "CardCommand.h"
#include "ExportCommand.h"
#include "ImportCommand.h"
#include "InitCommand.h"
#include "PersonCommand.h"
#include "ReportCommand.h"
#include "RestoreEmployeeCommand.h"
#include "SchemaCommand.h"
#include "UpgradeCommand.h"
#include "UserCommand.h"
#include "VerifyLoginCommand.h"

namespace ovintra::admin {

const std::vector<AdminCommand>& AdminCommands() {
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers to its entries stay valid. Entries that leave out the last member get paints =
    // false; card alone sets it. The initialisers follow the member order of AdminCommand: name,
    // summary, function, paints.
    static const std::vector<AdminCommand> commands = {
        {"schema", "ispisuje DDL šeme Ovintra konzole za MySQL ili SQLite", RunSchemaCommand},
        {"init", "pravi šemu na praznoj bazi, po želji i demo podatke", RunInitCommand},
        {"upgrade", "prevodi bazu starijeg programa na verziju šeme ovog programa", RunUpgradeCommand},
        {"report",
         "ispisuje izveštaj iz baze kao CSV (service: radni staž, history: istorija izmena, jubilee: jubilarne "
         "nagrade)",
         RunReportCommand},
        {"export", "izvozi zaposlene kao CSV ili Excel (XLSX) sa tipizovanim ćelijama", RunExportCommand},
        {"restore-employee", "vraća obrisanog zaposlenog iz istorije izmena", RunRestoreEmployeeCommand},
        {"import", "uvozi zaposlene iz CSV datoteke (employees) ili ispisuje šablon za uvoz (template)",
         RunImportCommand},
        {"card", "piše karton zaposlenog kao PDF", RunCardCommand, /*paints=*/true},
        {"person", "podaci o jednoj osobi: export (sve o zaposlenom sa istorijom, JSON), anonymise (bivši zaposleni)",
         RunPersonCommand},
        {"verify-login", "proverava lozinku zaposlenog pročitanu sa standardnog ulaza", RunVerifyLoginCommand},
        {"user", "korisnici konzole, njihove uloge i nalozi na serveru (add, role, remove, list)", RunUserCommand},
    };
    return commands;
}

}  // namespace ovintra::admin
