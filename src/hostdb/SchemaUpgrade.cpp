#include "hostdb/SchemaUpgrade.h"

#include "hostdb/HostRoles.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaDdl.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TextKey.h"

#include <QStringList>

#include <map>

namespace ovintra::hostdb {

namespace {

QString text(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return {};
    const std::string_view v = cursor.Text(column);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// The employees that share a value of `column` as the unique key compares it,
// a few groups of them, as lines "„value“: Lastname Firstname (code), ...".
QStringList sharedValues(db::TZConnection& conn, const QString& column) {
    constexpr int kGroupsShown = 10;
    const db::Engine engine = conn.Engine();
    const int width = HostTable("employee").column(column)->width;
    const QString key = db::TextKeySql(column, width, engine);
    std::vector<QString> values;
    {
        auto groups = conn.OpenCursor(QString("SELECT MIN(%1), COUNT(*) FROM employee WHERE %2 IS NOT NULL "
                                              "GROUP BY %2 HAVING COUNT(*) > 1 ORDER BY MIN(%1)")
                                          .arg(column, key));
        while (groups->Next() && static_cast<int>(values.size()) < kGroupsShown) values.push_back(text(*groups, 0));
    }
    QStringList lines;
    for (const QString& value : values) {
        QStringList holders;
        const db::KeyCondition holds = db::TextKeyEquals(engine, column, width, "value", value);
        auto rows = conn.OpenCursor(
            QString("SELECT lastname, firstname, code FROM employee WHERE %1 ORDER BY employeeid").arg(holds.sql),
            {{"value", holds.value}});
        while (rows->Next()) holders << QString("%1 %2 (%3)").arg(text(*rows, 0), text(*rows, 1), text(*rows, 2));
        lines << QString::fromUtf8("„%1“: %2").arg(value, holders.join(", "));
    }
    return lines;
}

// The unique code and identity number, and the code generator's length index.
void uniqueCodeAndIdentityNumber(db::TZConnection& conn) {
    struct Rule {
        const char* column;
        const char* what;
    };
    // Both columns are checked before anything is thrown, so one refusal names the shared codes
    // and the shared identity numbers together.
    QStringList problems;
    for (const Rule rule : {Rule{"code", "šifru"}, Rule{"personalidentificator", "JMBG"}}) {
        const QStringList shared = sharedValues(conn, rule.column);
        if (!shared.isEmpty())
            problems << QString(
                            "Isti %1 ima više zaposlenih (velika i mala slova i razmaci na kraju se ne "
                            "razlikuju): %2.")
                            .arg(rule.what, shared.join("; "));
    }
    // This has to come before the DDL: a unique index cannot be built over duplicates, and on
    // MySQL an index already added would not roll back.
    if (!problems.isEmpty()) throw SchemaError(problems.join(' ') + " Ispravite ih u konzoli, pa ponovite prevođenje.");
    const Table& employee = HostTable("employee");
    for (const QString& statement :
         AddIndexesDdl(employee, {"ux_employee_code", "ux_employee_personalidentificator", "ix_employee_code_length"},
                       conn.Engine()))
        conn.ExecSQL(statement);
}

// The quick search's name indexes.
void nameIndexes(db::TZConnection& conn) {
    for (const QString& statement :
         AddIndexesDdl(HostTable("employee"), {"ix_employee_lastname", "ix_employee_firstname"}, conn.Engine()))
        conn.ExecSQL(statement);
}

// The change history and the roles: new tables, each user's role, the shipped
// roles (the users of the older database become administrators, as they were).
void historyAndRoles(db::TZConnection& conn) {
    for (const char* table : {"changelog", "hostrole", "hostroleright"})
        for (const QString& statement : AddTableDdl(HostTable(table), conn.Engine())) conn.ExecSQL(statement);
    // The older database already has hostuser, so it gets a column instead of a new table.
    // InstallShippedRoles runs last because it needs the role tables and this column.
    for (const QString& statement : AddColumnDdl(HostTable("hostuser"), "roleid", conn.Engine()))
        conn.ExecSQL(statement);
    InstallShippedRoles(conn);
}

// Each user's own settings apart from the shared options: the new table and, on
// MySQL, the view that keeps each account to its own rows. The window places and
// list columns that older versions kept in hostsettings, each user's under a
// section ending in the user's id, move to that user's login; a section whose id
// names no user (0: the user was not known) stays where it is, as does a row the
// user already has in the new table. Safe to run again.
void userSettings(db::TZConnection& conn) {
    const Table& table = HostTable(kUserSettingsTable);
    for (const QString& statement : AddTableDdl(table, conn.Engine())) conn.ExecSQL(statement);
    for (const QString& statement : ViewDdl(conn.Engine())) conn.ExecSQL(statement);

    std::map<qint64, QString> logins;
    {
        auto users = conn.OpenCursor("SELECT userid, login FROM hostuser");
        while (users->Next()) logins[users->Int64(0)] = text(*users, 1);
    }
    static const QStringList kPerUser{"Console.Windows.", "HResources.List.", "HResources.Picker."};
    struct Row {
        qint64 id;
        QString login, section, ident;
        QVariant value;
    };
    std::vector<Row> rows;
    {
        QStringList like;
        for (const QString& prefix : kPerUser) like << QString("LOWER(section) LIKE LOWER('%1%')").arg(prefix);
        auto found = conn.OpenCursor("SELECT hostsettingsid, section, ident, value FROM hostsettings WHERE " +
                                     like.join(" OR ") + " ORDER BY hostsettingsid");
        while (found->Next()) {
            const QString section = text(*found, 1);
            for (const QString& prefix : kPerUser) {
                if (!section.startsWith(prefix, Qt::CaseInsensitive)) continue;
                bool number = false;
                const qint64 user = section.mid(prefix.size()).toLongLong(&number);
                const auto login = logins.find(user);
                if (number && login != logins.end())
                    rows.push_back({found->Int64(0), login->second, section, text(*found, 2),
                                    found->IsNull(3) ? QVariant() : QVariant(text(*found, 3))});
                break;
            }
        }
    }
    // The rows move whole or not at all; DDL above has committed on MySQL already.
    const bool own = !conn.InTransaction();
    if (own) conn.StartTransaction();
    try {
        for (const Row& row : rows) {
            const db::Params key{{"login", row.login}, {"section", row.section}, {"ident", row.ident}};
            auto there = conn.OpenCursor(QString("SELECT COUNT(*) FROM %1 WHERE login = :login AND LOWER(section) = "
                                                 "LOWER(:section) AND LOWER(ident) = LOWER(:ident)")
                                             .arg(table.name),
                                         key);
            if (there->Next() && there->Int64(0) > 0) continue;
            db::Params values = key;
            values.push_back({"value", row.value});
            conn.ExecSQL(
                QString("INSERT INTO %1 (login, section, ident, value) VALUES (:login, :section, :ident, :value)")
                    .arg(table.name),
                values);
            conn.ExecSQL("DELETE FROM hostsettings WHERE hostsettingsid = :id",
                         {{"id", QVariant::fromValue<qlonglong>(row.id)}});
        }
        if (own) conn.Commit();
    } catch (...) {
        if (own && conn.InTransaction()) conn.Rollback();
        throw;
    }
}

// The history keeps one index, on (employeeid, changelogid): the others cost every
// recorded write more than their reads were worth. Safe to run again: each index
// goes only where it still is.
void historyIndexes(db::TZConnection& conn) {
    for (const char* index : {"ix_changelog_changedat", "ix_changelog_tablename_rowkey", "ix_changelog_changeset"})
        conn.ExecSQL(conn.Engine() == db::Engine::MySQL ? QString("DROP INDEX IF EXISTS %1 ON changelog").arg(index)
                                                        : QString("DROP INDEX IF EXISTS %1").arg(index));
}

// Two upgrades of one server at once would race each other's steps.
class ServerUpgradeLock {
public:
    explicit ServerUpgradeLock(db::TZConnection& conn) : conn_(conn) {
        const QString take = conn_.Dialect().TakeNamedLock(kLockName, 60);
        if (take.isEmpty()) return;
        auto got = conn_.OpenCursor(take);
        if (!got->Next() || got->IsNull(0) || got->Int64(0) != 1)
            throw SchemaError("Bazu upravo prevodi drugi program; pokušajte ponovo kad završi. Ništa nije promenjeno.");
        held_ = true;
    }
    ~ServerUpgradeLock() {
        if (!held_) return;
        try {
            conn_.OpenCursor(conn_.Dialect().ReleaseNamedLock(kLockName))->Next();
        } catch (const OvintraError&) {
            // The lock goes with the session.
        }
    }
    ServerUpgradeLock(const ServerUpgradeLock&) = delete;
    ServerUpgradeLock& operator=(const ServerUpgradeLock&) = delete;

private:
    static constexpr const char* kLockName = "ovintra_schema_upgrade";
    db::TZConnection& conn_;
    bool held_ = false;
};

// Returns a version from 1 to kSchemaVersion or throws SchemaError, so the caller needs no range
// checks of its own.
int readVersion(db::TZConnection& conn) {
    const std::optional<int> version = HostSchemaVersion(conn);
    if (!version) {
        // Without a version mark, the table list tells an empty database, which needs init, from
        // one that holds other tables.
        if (UserTables(conn).empty())
            throw SchemaError("Baza je prazna; šema se pravi naredbom init, a ne prevodi. Ništa nije promenjeno.");
        throw SchemaError(
            "Baza nema šemu Ovintra konzole (nema oznake verzije u tabeli schemainfo); takva se "
            "ne prevodi. Ništa nije promenjeno.");
    }
    if (*version > kSchemaVersion)
        throw SchemaError(QString("Baza ima verziju %1 šeme, noviju od verzije %2 koju zna ovaj program: napravio "
                                  "ju je noviji program, i sa njom treba raditi. Ništa nije promenjeno.")
                              .arg(*version)
                              .arg(kSchemaVersion));
    if (*version < 1)
        throw SchemaError(QString("Baza ima nepoznatu verziju šeme %1. Ništa nije promenjeno.").arg(*version));
    return *version;
}

}  // namespace

const std::vector<SchemaStep>& SchemaSteps() {
    static const std::vector<SchemaStep> steps = {
        {2, "jedinstvena šifra i JMBG zaposlenog, indeks za predlog nove šifre", uniqueCodeAndIdentityNumber},
        {3, "indeksi prezimena i imena za brzu pretragu", nameIndexes},
        {4, "istorija izmena i uloge korisnika", historyAndRoles},
        {5, "podešavanja svakog korisnika odvojena od zajedničkih opcija", userSettings},
        {6, "istorija izmena sa jednim indeksom, po zaposlenom", historyIndexes},
    };
    return steps;
}

// A database at version 2 skips the step to 2 and runs those to 3 and 4; the outcome then has from
// 2, to 4 and two summaries.
UpgradeOutcome UpgradeSchema(db::TZConnection& conn, const StepNotice& notice) {
    UpgradeOutcome outcome;
    outcome.from = outcome.to = readVersion(conn);
    if (outcome.from == kSchemaVersion) return outcome;

    const ServerUpgradeLock lock(conn);
    int version = readVersion(conn);  // another program may have upgraded meanwhile
    outcome.from = outcome.to = version;
    const bool transactional = conn.Dialect().TransactionalDdl();
    for (const SchemaStep& step : SchemaSteps()) {
        if (step.to <= version) continue;
        // Called outside the try and before the transaction, so an exception from the notice
        // reaches the caller with the step not begun.
        if (notice) notice(step);
        try {
            if (transactional) conn.StartTransaction();
            step.apply(conn);
            // The condition on the old version makes this a compare-and-set: going from 2 to 3
            // changes one row only while schemainfo still says 2. Where DDL is transactional, it
            // commits together with the step's own changes.
            const std::int64_t moved =
                conn.ExecSQL("UPDATE schemainfo SET version = :to WHERE product = :product AND version = :from",
                             {{"to", step.to}, {"product", QString(kSchemaProduct)}, {"from", version}});
            if (moved != 1)
                throw SchemaError(QString("Verziju šeme je u međuvremenu promenio drugi program (koraci do verzije "
                                          "%1).")
                                      .arg(step.to));
            if (transactional) conn.Commit();
        } catch (const SchemaError& e) {
            if (transactional && conn.InTransaction()) conn.Rollback();
            // `version` equals outcome.from until the first step completes. Starting at 2, a
            // SchemaError in the step to 4 reports that the database reached 3.
            throw SchemaError(e.message() +
                              (version == outcome.from
                                   ? QString(" Ništa nije promenjeno.")
                                   : QString(" Baza je prevedena do verzije %1; dalje nije.").arg(version)));
        } catch (...) {
            // InTransaction is asked because StartTransaction or Commit may itself have failed,
            // leaving nothing to undo. Errors other than SchemaError go on unchanged.
            if (transactional && conn.InTransaction()) conn.Rollback();
            throw;
        }
        // Moved only after the commit, so the next UPDATE and the error message both start from
        // the last completed version.
        version = step.to;
        outcome.to = version;
        outcome.steps.push_back(QString::fromUtf8(step.summary));
    }
    return outcome;
}

}  // namespace ovintra::hostdb
