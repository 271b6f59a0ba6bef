/*
 * Keeps two records of a console user in step: the row in hostuser and, on MySQL, the server
 * account with the privileges of the user's role. A change checks its input first and then works
 * through its steps, registering how to reverse those done; when a later step fails, the reversals
 * run newest first and the failure is raised with their result. Row changes for adding a user or
 * changing a role go through one transaction, which may also make the operator an administrator.
 * On other engines only the rows exist.
 */
#include "UserAccounts.h"

#include "AdminDatabase.h"

#include "host/ProtectedData.h"
#include "host/UserRights.h"
#include "hostdb/HostRoles.h"
#include "hostdb/RoleGrants.h"
#include "platform/rtl/OvintraError.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace ovintra::admin {

namespace {

// The steps done so far, undone in reverse when a later one fails.
class UndoList {
public:
    // Register a reversal once its step is done; a step registered too early would be reversed
    // although it never took place.
    void Add(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
    // Raises the failure, saying whether everything was undone.
    [[noreturn]] void Fail(const QString& what) {
        QStringList failed;
        // The newest step goes first, because it may rest on the earlier ones.
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
            try {
                (*it)();
            } catch (const std::exception& e) {
                // One failed reversal does not stop the rest; its message is kept for the final
                // error.
                failed << QString::fromUtf8(e.what());
            }
        }
        // Also the outcome when nothing was registered yet, as when the very first step fails.
        if (failed.isEmpty())
            throw OvintraError(what + QStringLiteral(" Ništa nije promenjeno (urađeni koraci su vraćeni)."));
        throw OvintraError(what + QStringLiteral(" Vraćanje urađenih koraka nije uspelo: ") +
                           failed.join(QStringLiteral("; ")) +
                           QStringLiteral(". Proverite korisnika naredbom \"ovintra-admin user list\"."));
    }

private:
    std::vector<std::function<void()>> steps_;
};

QString Message(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The server's stored form of the password (mysql_native_password): the clear
// password never goes into a statement, and the hash is hex only.
QString NativePasswordHash(const QString& password) {
    QByteArray clear = password.toUtf8();
    // The second hash is taken over the 20 raw bytes of the first, not over its hex text. The
    // result is an asterisk and 40 uppercase hex digits, 41 characters in all.
    const QByteArray once = QCryptographicHash::hash(clear, QCryptographicHash::Sha1);
    clear.fill('\0');
    return QStringLiteral("*") +
           QString::fromLatin1(QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper());
}

}  // namespace

bool ValidLogin(const QString& login) {
    // One leading character and up to 79 more make 80 at most. A dot or hyphen cannot come first:
    // ana.b-2 passes, .ana does not. Quotes are excluded, which Account relies on when it builds
    // the quoted name.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,79}$"));
    return pattern.match(login).hasMatch();
}

UserAccounts::UserAccounts(db::TZConnection& conn) : conn_(conn) {}

bool UserAccounts::ServerAccounts() const { return conn_.Engine() == db::Engine::MySQL; }

QString UserAccounts::Account(const QString& login) const {
    // Both parts are checked to hold no quote (ValidLogin, kAccountHost).
    return QStringLiteral("'%1'@'%2'").arg(login, QLatin1String(kAccountHost));
}

UserAccounts::Row UserAccounts::FindRow(const QString& login) {
    auto cursor =
        conn_.OpenCursor("SELECT userid, active, roleid FROM hostuser WHERE login = :login", {{"login", login}});
    // For an unknown login the row is returned as constructed; callers take an id of zero or more
    // as found.
    Row row;
    if (!cursor->Next()) return row;
    row.id = cursor->Int64(0);
    const std::string_view active = cursor->Text(1);
    row.active = !active.empty() && (active[0] == 'Y' || active[0] == 'y');
    // A NULL role leaves roleId an invalid QVariant, which RoleRights reads as no rights and
    // Remove can bind again to restore the NULL.
    if (!cursor->IsNull(2)) row.roleId = QVariant::fromValue<qlonglong>(cursor->Int64(2));
    return row;
}

qint64 UserAccounts::RoleId(const QString& role) {
    auto cursor = conn_.OpenCursor("SELECT roleid FROM hostrole WHERE name = :name", {{"name", role}});
    if (cursor->Next()) return cursor->Int64(0);
    QStringList roles;
    auto all = conn_.OpenCursor("SELECT name FROM hostrole ORDER BY roleid");
    while (all->Next()) roles << QString::fromUtf8(all->Text(0));
    // The message lists the existing roles, so that a mistyped name can be corrected from it.
    throw OvintraError(QStringLiteral("nema uloge \"%1\" (uloge: %2)").arg(role, roles.join(QStringLiteral(", "))));
}

QStringList UserAccounts::RoleRights(const QVariant& roleId) {
    QStringList rights;
    // A user without a role holds no rights, so the list is empty and no query is made.
    if (!roleId.isValid() || roleId.isNull()) return rights;
    auto cursor = conn_.OpenCursor("SELECT rightname FROM hostroleright WHERE roleid = :role", {{"role", roleId}});
    while (cursor->Next()) rights << QString::fromUtf8(cursor->Text(0));
    return rights;
}

bool UserAccounts::AccountExists(const QString& login) {
    // Only an account at kAccountHost counts. One with the same name at another host is not found,
    // and is therefore not altered by the methods that check here first.
    auto cursor = conn_.OpenCursor("SELECT COUNT(*) FROM mysql.user WHERE User = :user AND Host = :host",
                                   {{"user", login}, {"host", QLatin1String(kAccountHost)}});
    return cursor->Next() && cursor->Int64(0) > 0;
}

void UserAccounts::Grant(const QString& login, const QStringList& rights) {
    // Statements run one by one, so a failure can leave some privileges granted; the callers catch
    // it and either undo or report it.
    for (const QString& statement :
         hostdb::RoleGrantStatements(conn_, conn_.Settings().database, Account(login), host::EffectiveRights(rights),
                                     host::IsProtectedEmployeeColumn))
        conn_.ExecSQL(statement);
}

void UserAccounts::RevokeAll(const QString& login) {
    // The account itself stays and can still have privileges granted anew; only what it held is
    // taken away.
    conn_.ExecSQL(QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM %1").arg(Account(login)));
}

bool UserAccounts::WriteRows(const QString& login, const std::function<void()>& write) {
    const QString self = OperatorLogin(conn_);
    conn_.StartTransaction();
    try {
        // The operator is left out when the change concerns the operator's own row, since the
        // write below decides that role. Otherwise both writes share the transaction, so a failed
        // change does not leave the operator newly made an administrator.
        const bool made = self != login && hostdb::EnsureAdministrator(conn_, self);
        write();
        conn_.Commit();
        return made;
    } catch (...) {
        // After the rollback the exception goes on to the caller, whose UndoList then reverses the
        // steps on the server.
        conn_.Rollback();
        throw;
    }
}

UserChange UserAccounts::Add(const QString& login, const QString& role, const QString& password,
                             const QString& firstName, const QString& lastName) {
    if (!ValidLogin(login))
        throw OvintraError(QStringLiteral("korisničko ime \"%1\" nije dozvoljeno (slova, cifre, '_', '.', '-', "
                                          "najviše 80 znakova)")
                               .arg(login));
    const qint64 roleId = RoleId(role);
    // Three cases follow: no row leads to an INSERT, an inactive row is put to use again under its
    // old key, and an active one is refused as a duplicate.
    const Row row = FindRow(login);
    if (row.id >= 0 && row.active) throw OvintraError(QStringLiteral("korisnik %1 već postoji").arg(login));
    UndoList undo;
    if (ServerAccounts()) {
        if (password.isEmpty()) throw OvintraError(QStringLiteral("lozinka ne sme biti prazna"));
        if (AccountExists(login))
            throw OvintraError(QStringLiteral("na serveru već postoji nalog %1; ovaj program ne menja naloge koje "
                                              "nije napravio")
                                   .arg(Account(login)));
        // MySQL commits account statements implicitly, so a rollback could not take them back;
        // that is why the server steps are reversed through the UndoList.
        try {
            conn_.ExecSQL(QStringLiteral("CREATE USER %1 IDENTIFIED BY PASSWORD '%2'")
                              .arg(Account(login), NativePasswordHash(password)));
        } catch (const std::exception& e) {
            undo.Fail(QStringLiteral("Nalog %1 nije napravljen: %2.").arg(Account(login), Message(e)));
        }
        // Registered only now, so a failed CREATE USER drops nothing. Dropping the account takes
        // its privileges along, and the grants below need no reversal of their own.
        undo.Add([this, login] { conn_.ExecSQL(QStringLiteral("DROP USER %1").arg(Account(login))); });
        try {
            Grant(login, RoleRights(QVariant::fromValue<qlonglong>(roleId)));
        } catch (const std::exception& e) {
            undo.Fail(QStringLiteral("Prava naloga %1 nisu dodeljena: %2.").arg(Account(login), Message(e)));
        }
    }
    UserChange change;
    try {
        change.operatorMadeAdministrator = WriteRows(login, [&] {
            // A reactivated row gets only its state and role changed; the first and last name
            // passed in are used for a new row alone. There an empty first name is replaced by the
            // login, an empty last name is stored as NULL, and both names are cut to 50
            // characters.
            if (row.id >= 0)
                conn_.ExecSQL(
                    "UPDATE hostuser SET active = 'Y', roleid = :role WHERE userid = :id",
                    {{"role", QVariant::fromValue<qlonglong>(roleId)}, {"id", QVariant::fromValue<qlonglong>(row.id)}});
            else
                conn_.ExecSQL(
                    "INSERT INTO hostuser (login, firstname, lastname, active, roleid) "
                    "VALUES (:login, :first, :last, 'Y', :role)",
                    {{"login", login},
                     {"first", firstName.isEmpty() ? login : firstName.left(50)},
                     {"last", lastName.isEmpty() ? QVariant() : QVariant(lastName.left(50))},
                     {"role", QVariant::fromValue<qlonglong>(roleId)}});
        });
    } catch (const std::exception& e) {
        undo.Fail(QStringLiteral("Korisnik %1 nije upisan u bazu: %2.").arg(login, Message(e)));
    }
    return change;
}

UserChange UserAccounts::ChangeRole(const QString& login, const QString& role) {
    const Row row = FindRow(login);
    if (row.id < 0 || !row.active) throw OvintraError(QStringLiteral("nema korisnika %1").arg(login));
    // The role is looked up before anything is changed, so an unknown name throws with the
    // privileges still in place.
    const qint64 roleId = RoleId(role);
    UndoList undo;
    UserChange change;
    // The operator's own account (made on the server, not here) keeps its
    // privileges: only its row changes, as when the console wrote it without a role.
    change.accountKept = ServerAccounts() && login == OperatorLogin(conn_) && !AccountExists(login);
    if (ServerAccounts() && !change.accountKept) {
        if (!AccountExists(login))
            throw OvintraError(QStringLiteral("na serveru nema naloga %1; uklonite korisnika i dodajte ga ponovo")
                                   .arg(Account(login)));
        // Read from the old role's rows before the change, to have something to grant again if a
        // later step fails.
        const QStringList before = RoleRights(row.roleId);
        try {
            RevokeAll(login);
            // Registered between the revoke and the grant, so that a grant failing halfway is
            // covered: the partial privileges are revoked and the old role's granted again.
            undo.Add([this, login, before] {
                RevokeAll(login);
                Grant(login, before);
            });
            Grant(login, RoleRights(QVariant::fromValue<qlonglong>(roleId)));
        } catch (const std::exception& e) {
            undo.Fail(QStringLiteral("Prava naloga %1 nisu promenjena: %2.").arg(Account(login), Message(e)));
        }
    }
    try {
        // The row is written last; if that fails, the reversal above returns the server account to
        // the old role.
        change.operatorMadeAdministrator = WriteRows(login, [&] {
            conn_.ExecSQL(
                "UPDATE hostuser SET roleid = :role WHERE userid = :id",
                {{"role", QVariant::fromValue<qlonglong>(roleId)}, {"id", QVariant::fromValue<qlonglong>(row.id)}});
        });
    } catch (const std::exception& e) {
        undo.Fail(QStringLiteral("Uloga korisnika %1 nije upisana: %2.").arg(login, Message(e)));
    }
    return change;
}

void UserAccounts::Remove(const QString& login) {
    const Row row = FindRow(login);
    // The login is validated before it can reach the DROP USER statement, where the name stands in
    // the text and is not bound.
    const bool account = ServerAccounts() && ValidLogin(login) && AccountExists(login);
    // Either half is enough to go on, so a leftover account without an active row can still be
    // removed.
    if ((row.id < 0 || !row.active) && !account) throw OvintraError(QStringLiteral("nema korisnika %1").arg(login));
    UndoList undo;
    if (row.id >= 0) {
        try {
            // The row is switched off and loses its role but is not deleted, which lets Add take
            // it up again later.
            conn_.ExecSQL("UPDATE hostuser SET active = 'N', roleid = NULL WHERE userid = :id",
                          {{"id", QVariant::fromValue<qlonglong>(row.id)}});
        } catch (const std::exception& e) {
            undo.Fail(QStringLiteral("Korisnik %1 nije isključen: %2.").arg(login, Message(e)));
        }
        // The captured row holds the state and role from before the update, so the reversal writes
        // back exactly those, a NULL role included.
        undo.Add([this, row] {
            conn_.ExecSQL("UPDATE hostuser SET active = :active, roleid = :role WHERE userid = :id",
                          {{"active", row.active ? QStringLiteral("Y") : QStringLiteral("N")},
                           {"role", row.roleId},
                           {"id", QVariant::fromValue<qlonglong>(row.id)}});
        });
    }
    if (account) {
        try {
            // Dropping comes last because it has no reversal: the password hash is not kept, so
            // the account could not be made again as it was. If it fails, the row is restored.
            conn_.ExecSQL(QStringLiteral("DROP USER %1").arg(Account(login)));
        } catch (const std::exception& e) {
            undo.Fail(QStringLiteral("Nalog %1 nije uklonjen: %2.").arg(Account(login), Message(e)));
        }
    }
}

QStringList UserAccounts::RenewGrants() {
    QStringList renewed;
    if (!ServerAccounts()) return renewed;
    struct User {
        QString login;
        QVariant roleId;
    };
    std::vector<User> users;
    {
        // The users are read into a list first, and the block closes the cursor before the loop
        // runs other statements on the same connection.
        auto cursor = conn_.OpenCursor("SELECT login, roleid FROM hostuser WHERE active IN ('Y', 'y') ORDER BY login");
        while (cursor->Next())
            users.push_back({QString::fromUtf8(cursor->Text(0)),
                             cursor->IsNull(1) ? QVariant() : QVariant::fromValue<qlonglong>(cursor->Int64(1))});
    }
    QStringList failed;
    for (const User& user : users) {
        // Users without an account at kAccountHost are passed over without an error and do not
        // appear in the returned list.
        if (!ValidLogin(user.login) || !AccountExists(user.login)) continue;
        try {
            // Revoking first removes privileges the role no longer includes; granting alone would
            // only add to them.
            RevokeAll(user.login);
            Grant(user.login, RoleRights(user.roleId));
            renewed << user.login;
        } catch (const std::exception& e) {
            // A failure does not stop the remaining users. There is no reversal here, so this
            // account may be left with fewer privileges until its role is set again, as the final
            // error asks.
            failed << QStringLiteral("%1 (%2)").arg(Account(user.login), Message(e));
        }
    }
    // Thrown only after every user was tried; accounts renewed by then keep their new privileges.
    if (!failed.isEmpty())
        throw OvintraError(QStringLiteral("prava naloga nisu obnovljena: %1; obnovite ih naredbom \"ovintra-admin "
                                          "user role KORISNIK ULOGA\"")
                               .arg(failed.join(QStringLiteral("; "))));
    return renewed;
}

std::vector<UserEntry> UserAccounts::List() {
    QStringList accounts;
    if (ServerAccounts()) {
        // From any host: the administrator's own account is seldom one this program made.
        auto cursor = conn_.OpenCursor("SELECT DISTINCT User FROM mysql.user");
        while (cursor->Next()) accounts << QString::fromUtf8(cursor->Text(0));
    }
    std::vector<UserEntry> users;
    // The LEFT JOIN keeps users without a role in the list, with an empty role name. Inactive
    // users are listed too, marked by their active flag.
    auto cursor = conn_.OpenCursor(
        "SELECT u.login, u.firstname, u.lastname, u.active, r.name FROM hostuser AS u "
        "LEFT JOIN hostrole AS r ON r.roleid = u.roleid ORDER BY u.login");
    auto text = [&cursor](int column) {
        return cursor->IsNull(column) ? QString() : QString::fromUtf8(cursor->Text(column));
    };
    while (cursor->Next()) {
        UserEntry user;
        user.login = text(0);
        // Trimming removes the joining space when one of the names is missing.
        user.name = (text(1) + QLatin1Char(' ') + text(2)).trimmed();
        const QString active = text(3);
        user.active = active.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
        user.role = text(4);
        // On engines without server accounts the list is empty, so this is false for every user.
        user.hasAccount = accounts.contains(user.login);
        users.push_back(user);
    }
    return users;
}

}  // namespace ovintra::admin
