/*
 * Opens the database the console works on and hands out a connection once the schema fits this
 * program. OpenConsoleDatabase parses the URL and takes one of two paths. The SQLite path builds a
 * missing file, upgrades an older one after copying it aside, and fills in missing data. The
 * server path connects, asking for a password when the login is refused, and then only checks the
 * schema version. SetPasswordPrompt replaces the one prompt function that the server path reads.
 */
#include "console/DatabaseSetup.h"

#include "console/ConsoleSettings.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaInstall.h"
#include "hostdb/SchemaUpgrade.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace ovintra::console {

namespace {

// The MySQL and MariaDB error code for a refused user name or password.
constexpr int kAccessDenied = 1045;
// Counts the prompts, not the connections: the first try uses the password already known, so with
// 3 the server may see four logins.
constexpr int kPasswordAttempts = 3;
constexpr quint64 kDemoSeed = 1;

std::optional<QString> AskPassword(const QString& displayUrl) {
    bool ok = false;
    const QString password =
        QInputDialog::getText(nullptr, QStringLiteral("Prijava na bazu"),
                              QStringLiteral("Lozinka za %1:").arg(displayUrl), QLineEdit::Password, {}, &ok);
    // Cancel gives nullopt and ends the login, while OK on an empty field gives an empty password,
    // which is tried.
    if (!ok) return std::nullopt;
    return password;
}

PasswordPrompt& Prompt() {
    static PasswordPrompt prompt = AskPassword;
    return prompt;
}

// Refuses (SchemaError) a database holding foreign tables; fills demo data only
// into a schema it has just made, and the reference data wherever it is missing
// (a run cut off after the schema).
void CreateHostDatabase(db::TZConnection& conn, int demoEmployees) {
    // CreateSchema stands first in the condition because it must run even when demoEmployees is 0;
    // a schema that was already there gets no demo rows.
    if (hostdb::CreateSchema(conn) == hostdb::CreateResult::Created && demoEmployees > 0)
        hostdb::FillDemoData(conn, demoEmployees, kDemoSeed);
    hostdb::FillReferenceData(conn);
}

// A consistent copy of the open file beside it, named after the version it holds,
// never over an earlier copy.
QString CopyAside(db::TZConnection& conn, const QString& path, int version) {
    QString copy = QStringLiteral("%1.v%2.bak").arg(path).arg(version);
    // A copy of this version may remain from an earlier upgrade. With app.db at version 3, the
    // name app.db.v3.bak is tried first, then one with the local time after v3.
    if (QFileInfo::exists(copy))
        copy = QStringLiteral("%1.v%2-%3.bak")
                   .arg(path)
                   .arg(version)
                   .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    try {
        conn.ExecSQL(QStringLiteral("VACUUM INTO :copy"), {{QStringLiteral("copy"), copy}});
    } catch (const OvintraError& e) {
        // A failed VACUUM INTO can leave an incomplete file, which must not pass for a usable
        // copy.
        QFile::remove(copy);
        throw OvintraError(QStringLiteral("Baza %1 ima stariju verziju šeme (%2), a njena kopija pre prevođenja "
                                          "nije mogla da se napravi (%3). Ništa nije promenjeno.")
                               .arg(path)
                               .arg(version)
                               .arg(e.message()));
    }
    return copy;
}

// The embedded database of an older program is brought to this version, after a
// copy of the file is kept aside; one of a newer program is refused.
void UpgradeEmbedded(db::TZConnection& conn, const QString& path) {
    const std::optional<int> version = hostdb::HostSchemaVersion(conn);
    // No version means no schema yet, which OpenEmbedded leaves to CreateHostDatabase.
    if (!version || *version == hostdb::kSchemaVersion) return;
    if (*version > hostdb::kSchemaVersion)
        throw hostdb::SchemaError(QStringLiteral("Bazu %1 je napravio noviji program (verzija šeme %2; ovaj zna "
                                                 "verziju %3). Pokrenite noviju konzolu. Ništa nije promenjeno.")
                                      .arg(path)
                                      .arg(*version)
                                      .arg(hostdb::kSchemaVersion));
    // The copy comes before the first schema change: if it fails, the exception leaves here and
    // UpgradeSchema never runs.
    const QString copy = CopyAside(conn, path, *version);
    try {
        hostdb::UpgradeSchema(conn);
    } catch (const OvintraError& e) {
        throw OvintraError(e.message() + QStringLiteral(" Kopija baze pre prevođenja je %1.").arg(copy));
    }
}

// A new embedded database is built under a temporary name and renamed when
// complete, so an interrupted first run never leaves a half-made file behind.
void CreateEmbeddedFile(const db::ConnectionSettings& settings, int demoEmployees) {
    const QFileInfo target(settings.path);
    if (!QDir().mkpath(target.absolutePath()))
        throw OvintraError(QStringLiteral("Ne mogu da napravim folder %1.").arg(target.absolutePath()));
    db::ConnectionSettings partial = settings;
    partial.path = settings.path + ".part";
    // A file left by an interrupted run would otherwise be opened and built upon.
    QFile::remove(partial.path);
    try {
        db::TZConnection conn(partial);
        conn.Connect();
        CreateHostDatabase(conn, demoEmployees);
        // The file is closed before it gets its final name.
        conn.Disconnect();
    } catch (...) {
        // The connection is declared inside the try block, so it is already destroyed when the
        // file is removed here.
        QFile::remove(partial.path);
        throw;
    }
    // QFile::rename does not replace an existing file, so a database that appeared at the target
    // meanwhile is kept and this run reports an error.
    if (!QFile::rename(partial.path, settings.path)) {
        QFile::remove(partial.path);
        throw OvintraError(QStringLiteral("Ne mogu da upišem bazu %1.").arg(settings.path));
    }
}

std::unique_ptr<db::TZConnection> OpenEmbedded(db::ConnectionSettings settings, int demoEmployees) {
    const bool inMemory = settings.path == QLatin1String(":memory:");
    // An in-memory database has no file to build or rename; its schema and data are made below, on
    // the very connection that is returned.
    if (!inMemory && !QFileInfo::exists(settings.path)) CreateEmbeddedFile(settings, demoEmployees);
    auto conn = std::make_unique<db::TZConnection>(settings);
    conn->Connect();
    if (!inMemory) UpgradeEmbedded(*conn, settings.path);
    // For a file just built this finds the schema present and adds no demo rows. It does the full
    // work for an in-memory database or an existing file without a schema.
    CreateHostDatabase(*conn, demoEmployees);
    return conn;
}

std::unique_ptr<db::TZConnection> OpenServer(db::ConnectionSettings settings, const QString& settingsPassword) {
    // A password in the URL wins over the one from the settings.
    if (settings.password.isEmpty()) settings.password = settingsPassword;
    for (int attempt = 0;; ++attempt) {
        auto conn = std::make_unique<db::TZConnection>(settings);
        try {
            conn->Connect();
        } catch (const db::DatabaseError& error) {
            // Only a refused login is worth another password; other errors, such as an unreachable
            // server, go straight to the caller. Attempts 0, 1 and 2 lead to a prompt, and a
            // refusal on attempt 3 is rethrown.
            if (error.code() != kAccessDenied || attempt >= kPasswordAttempts) throw;
            const PasswordPrompt& prompt = Prompt();
            const std::optional<QString> password = prompt ? prompt(settings.DisplayUrl()) : std::nullopt;
            if (!password)
                throw db::DatabaseError(QStringLiteral("Prijava na bazu %1 je otkazana.").arg(settings.DisplayUrl()),
                                        kAccessDenied);
            settings.password = *password;
            continue;
        }
        // Reached only after a successful login. The three checks below let through nothing but a
        // version equal to kSchemaVersion.
        const std::optional<int> version = hostdb::HostSchemaVersion(*conn);
        if (!version)
            throw OvintraError(QStringLiteral("Baza %1 nema šemu Ovintra konzole. Napravite je naredbom: "
                                              "ovintra-admin init --database %1")
                                   .arg(settings.DisplayUrl()));
        // The server is shared: its schema moves by the administrator's command, never
        // by whichever console starts first.
        if (*version < hostdb::kSchemaVersion)
            throw OvintraError(QStringLiteral("Baza %1 ima stariju verziju šeme (%2; ova konzola radi sa verzijom "
                                              "%3). Prevedite je naredbom: ovintra-admin upgrade --database %1")
                                   .arg(settings.DisplayUrl())
                                   .arg(*version)
                                   .arg(hostdb::kSchemaVersion));
        if (*version > hostdb::kSchemaVersion)
            throw OvintraError(QStringLiteral("Bazu %1 koristi noviji program (verzija šeme %2; ova konzola zna "
                                              "verziju %3). Pokrenite noviju konzolu.")
                                   .arg(settings.DisplayUrl())
                                   .arg(*version)
                                   .arg(hostdb::kSchemaVersion));
        return conn;
    }
}

}  // namespace

// Takes effect at the next refused login, because OpenServer fetches the prompt anew each time.
void SetPasswordPrompt(PasswordPrompt prompt) { Prompt() = prompt ? std::move(prompt) : PasswordPrompt(AskPassword); }

// The demo employee count matters only to SQLite and the settings password only to a server.
std::unique_ptr<db::TZConnection> OpenConsoleDatabase(const DatabaseRequest& request) {
    const QString url = request.url.isEmpty() ? "sqlite:" + ConsoleSettings::DefaultDatabasePath() : request.url;
    const db::ConnectionSettings settings = db::ConnectionSettings::Parse(url);
    if (settings.engine == db::Engine::SQLite) return OpenEmbedded(settings, request.demoEmployees);
    return OpenServer(settings, request.settingsPassword);
}

}  // namespace ovintra::console
