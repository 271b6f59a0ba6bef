#include "console/DatabaseSetup.h"

#include "console/ConsoleSettings.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace ovintra::console {

namespace {

constexpr int kAccessDenied = 1045;
constexpr int kPasswordAttempts = 3;
constexpr quint64 kDemoSeed = 1;

std::optional<QString> AskPassword(const QString& displayUrl) {
    bool ok = false;
    const QString password =
        QInputDialog::getText(nullptr, QStringLiteral("Prijava na bazu"),
                              QStringLiteral("Lozinka za %1:").arg(displayUrl), QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return password;
}

PasswordPrompt& Prompt() {
    static PasswordPrompt prompt = AskPassword;
    return prompt;
}

// Refuses (SchemaError) a database holding foreign tables; fills demo data only
// into a schema it has just made.
void CreateHostDatabase(db::TZConnection& conn, int demoEmployees) {
    if (hostdb::CreateSchema(conn) == hostdb::CreateResult::Created && demoEmployees > 0)
        hostdb::FillDemoData(conn, demoEmployees, kDemoSeed);
}

// A new embedded database is built under a temporary name and renamed when
// complete, so an interrupted first run never leaves a half-made file behind.
void CreateEmbeddedFile(const db::ConnectionSettings& settings, int demoEmployees) {
    const QFileInfo target(settings.path);
    if (!QDir().mkpath(target.absolutePath()))
        throw db::OvintraError(QStringLiteral("Ne mogu da napravim folder %1.").arg(target.absolutePath()));
    db::ConnectionSettings partial = settings;
    partial.path = settings.path + ".part";
    QFile::remove(partial.path);
    try {
        db::TZConnection conn(partial);
        conn.Connect();
        CreateHostDatabase(conn, demoEmployees);
        conn.Disconnect();
    } catch (...) {
        QFile::remove(partial.path);
        throw;
    }
    if (!QFile::rename(partial.path, settings.path)) {
        QFile::remove(partial.path);
        throw db::OvintraError(QStringLiteral("Ne mogu da upišem bazu %1.").arg(settings.path));
    }
}

std::unique_ptr<db::TZConnection> OpenEmbedded(db::ConnectionSettings settings, int demoEmployees) {
    const bool inMemory = settings.path == QLatin1String(":memory:");
    if (!inMemory && !QFileInfo::exists(settings.path)) CreateEmbeddedFile(settings, demoEmployees);
    auto conn = std::make_unique<db::TZConnection>(settings);
    conn->Connect();
    if (!hostdb::IsHostSchema(*conn)) CreateHostDatabase(*conn, demoEmployees);
    return conn;
}

std::unique_ptr<db::TZConnection> OpenServer(db::ConnectionSettings settings, const QString& settingsPassword) {
    if (settings.password.isEmpty()) settings.password = settingsPassword;
    for (int attempt = 0;; ++attempt) {
        auto conn = std::make_unique<db::TZConnection>(settings);
        try {
            conn->Connect();
        } catch (const db::DatabaseError& error) {
            if (error.code() != kAccessDenied || attempt >= kPasswordAttempts) throw;
            const PasswordPrompt& prompt = Prompt();
            const std::optional<QString> password = prompt ? prompt(settings.displayUrl()) : std::nullopt;
            if (!password)
                throw db::DatabaseError(
                    QStringLiteral("Prijava na bazu %1 je otkazana.").arg(settings.displayUrl()), kAccessDenied);
            settings.password = *password;
            continue;
        }
        if (!hostdb::IsHostSchema(*conn))
            throw db::OvintraError(QStringLiteral("Baza %1 nema šemu Ovintra konzole. Napravite je naredbom: "
                                                  "ovintra-admin init --database %1")
                                       .arg(settings.displayUrl()));
        return conn;
    }
}

}  // namespace

void SetPasswordPrompt(PasswordPrompt prompt) { Prompt() = prompt ? std::move(prompt) : PasswordPrompt(AskPassword); }

std::unique_ptr<db::TZConnection> OpenConsoleDatabase(const DatabaseRequest& request) {
    const QString url = request.url.isEmpty() ? "sqlite:" + ConsoleSettings::DefaultDatabasePath() : request.url;
    const db::ConnectionSettings settings = db::ConnectionSettings::parse(url);
    if (settings.engine == db::Engine::SQLite) return OpenEmbedded(settings, request.demoEmployees);
    return OpenServer(settings, request.settingsPassword);
}

}  // namespace ovintra::console
