#pragma once

// The console's users as the administrator keeps them: the host's user row
// (hostuser, with the user's role) and, on a MySQL server, the user's own
// database account with the privileges of the role (hostdb/RoleGrants.h). The two are
// changed together: a step that fails undoes the steps before it, and the error
// says what failed and whether the undoing did too. On SQLite there are no
// accounts: the user is the operating-system login the row names, and the rights
// hold in the program only.
//
// Whoever runs add or role administers the database's users (on a server the
// account may create users and grant): the operator's own row gets the
// Administrator role in the same transaction when it holds none, so the
// administrator is not locked out of the console once another user has a role.

#include "platform/db/TZConnection.h"

#include <QString>

#include <functional>
#include <vector>

namespace ovintra::admin {

struct UserEntry {
    QString login;
    QString name;  // first and last name
    QString role;  // empty: none
    bool active = false;
    bool hasAccount = false;  // on MySQL: the server has the account
};

// What a change did beside the user's own row and account.
struct UserChange {
    // The operator's own row was written with the Administrator role (it had none).
    bool operatorMadeAdministrator = false;
    // On a server: the operator's own account, which this program did not make,
    // kept its privileges; only its row changed.
    bool accountKept = false;
};

class UserAccounts {
public:
    // The host the accounts are made for; every client host.
    static constexpr const char* kAccountHost = "%";

    explicit UserAccounts(db::TZConnection& conn);

    // A new user with the role; on MySQL also the account with that password.
    // A user removed before comes back with the new role and password.
    UserChange Add(const QString& login, const QString& role, const QString& password, const QString& firstName = {},
                   const QString& lastName = {});
    UserChange ChangeRole(const QString& login, const QString& role);
    // The account goes; the row stays, inactive and without a role, so the names in
    // the change stamps and the history still resolve.
    void Remove(const QString& login);
    std::vector<UserEntry> List();
    // Gives every active user's account exactly its role's privileges again, as
    // after a schema version that changes what a role is granted (an account
    // keeps no privilege an older version gave). Returns the logins renewed; an
    // account that fails is named in the error, after the others are done.
    QStringList RenewGrants();

    bool ServerAccounts() const;

private:
    struct Row {
        qint64 id = -1;
        bool active = false;
        QVariant roleId;
    };
    Row FindRow(const QString& login);
    qint64 RoleId(const QString& role);
    QStringList RoleRights(const QVariant& roleId);
    bool AccountExists(const QString& login);
    QString Account(const QString& login) const;
    void Grant(const QString& login, const QStringList& rights);
    void RevokeAll(const QString& login);
    // Runs `write` (the user's row) in one transaction after the operator's own
    // row is made the administrator's where it holds no role; returns whether it was.
    bool WriteRows(const QString& login, const std::function<void()>& write);

    db::TZConnection& conn_;
};

// A login the commands accept: letters, digits, '_', '.', '-', at most 80 characters.
bool ValidLogin(const QString& login);

}  // namespace ovintra::admin
