#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// user add NAME --role ROLE | user role NAME ROLE | user remove NAME | user list,
// each with --database URL: the console's users, their roles and, on a MySQL
// server, their database accounts (UserAccounts.h). The new account's password is
// one line of standard input.
int RunUserCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
