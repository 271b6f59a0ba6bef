#include "AdminCommand.h"

#include "InitCommand.h"
#include "SchemaCommand.h"

namespace ovintra::admin {

const std::vector<AdminCommand>& AdminCommands() {
    static const std::vector<AdminCommand> commands = {
        {"schema", "print the DDL of the host schema for one engine", RunSchemaCommand},
        {"init", "create the host schema on an empty database, optionally with demo data", RunInitCommand},
    };
    return commands;
}

}  // namespace ovintra::admin
