/*
 * Stores settings as rows found by section and key, using the same methods for the shared store
 * and a user's own. An unset login_ selects the shared table; a set one adds a condition on the
 * login, which is either an SQL expression from the dialect or the bound parameter :login. Table,
 * Login, Where and Key all follow that choice and have to agree. Reads go through Lookup and
 * writes through WriteString, so the typed methods only convert. Nothing is cached: each read
 * queries the database.
 */
#include "host/TDBIniFile.h"

#include "hostdb/HostSchema.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TZConnection.h"
#include "platform/db/TextChecks.h"

namespace ovintra::host {

namespace {

// Lowering both sides makes "Main" and "MAIN" the same key. An update sets only the value, so the
// spelling of the first write stays in the row.
const QString kWhere = QStringLiteral(" WHERE LOWER(section) = LOWER(:section) AND LOWER(ident) = LOWER(:ident)");
const QString kSharedTable = QStringLiteral("hostsettings");
const QString kUserTable = QLatin1String(hostdb::kUserSettingsTable);
const QString kOwnRowsView = QLatin1String(hostdb::kOwnSettingsView);

// The table keeps the database's code page: a text it cannot hold would be
// stored damaged or refused by the server halfway through.
void CheckText(const QString& what, const QString& text, int width) {
    // The size counts UTF-16 units, so a character stored as a surrogate pair counts as two. With
    // a width of 100, a text of 100 units passes and one of 101 is refused.
    if (text.size() > width)
        throw db::ValidationError(QStringLiteral("Podešavanje: %1 je duže od %2 znakova.").arg(what).arg(width));
    // A negative result means every character fits. A surrogate pair is cut out as two units, so
    // the message shows the whole character.
    if (const int bad = db::FirstOutsideCodePage1250(text); bad >= 0)
        throw db::ValidationError(
            QStringLiteral("Podešavanje: %1 sadrži znak '%2' koji nije dozvoljen (kodna strana 1250).")
                .arg(what, text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1)));
}

void CheckKey(const QString& section, const QString& ident) {
    if (section.isEmpty() || ident.isEmpty())
        throw db::ValidationError(QStringLiteral("Podešavanje: odeljak i ključ ne smeju biti prazni."));
    CheckText(QStringLiteral("odeljak"), section, TDBIniFile::NameWidth);
    CheckText(QStringLiteral("ključ"), ident, TDBIniFile::NameWidth);
}

}  // namespace

TDBIniFile::TDBIniFile(db::TZConnection* connection) : connection_(connection) {}

TDBIniFile TDBIniFile::OfUser(db::TZConnection* connection, const QString& login) {
    // Setting login_, even to an empty text, is what makes this a user's store; left unset, it
    // would address the shared table.
    TDBIniFile store(connection);
    // A user not known keeps the settings of the empty login.
    store.login_ = login.isNull() ? QString(QLatin1String("")) : login;
    return store;
}

// Needs a connection, so for a user's store the methods that build SQL throw DatabaseError when
// there is none.
bool TDBIniFile::ServerDecidesLogin() const { return !Connection().Dialect().SessionUser().isEmpty(); }

QString TDBIniFile::Table() const {
    if (!login_) return kSharedTable;
    // An account of a server may reach its own rows only, and only through the view.
    return ServerDecidesLogin() ? kOwnRowsView : kUserTable;
}

// The result is pasted into the statement as SQL, never as a quoted value; ":login" relies on Key
// to supply the parameter.
QString TDBIniFile::Login() const { return ServerDecidesLogin() ? Connection().Dialect().SessionUser() : ":login"; }

QString TDBIniFile::Where() const { return login_ ? kWhere + QStringLiteral(" AND login = ") + Login() : kWhere; }

db::Params TDBIniFile::Key(const QString& section, const QString& ident) const {
    db::Params key{{QStringLiteral("section"), section}, {QStringLiteral("ident"), ident}};
    // Bound under the same condition that makes Login return ":login", so placeholders and
    // parameters match.
    if (login_ && !ServerDecidesLogin()) key.push_back({QStringLiteral("login"), *login_});
    return key;
}

db::TZConnection& TDBIniFile::Connection() const {
    if (!connection_) throw db::DatabaseError(QStringLiteral("Podešavanja: nema veze sa bazom podataka."));
    return *connection_;
}

QString TDBIniFile::Lookup(const QString& section, const QString& ident, bool* found) const {
    *found = false;
    auto cursor =
        Connection().OpenCursor(QStringLiteral("SELECT value FROM ") + Table() + Where(), Key(section, ident));
    if (!cursor->Next()) return {};
    *found = true;
    // A stored NULL counts as found, so ReadString returns empty text for it and not the default.
    if (cursor->IsNull(0)) return QString(QLatin1String(""));
    const auto text = cursor->Text(0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TDBIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
    bool found = false;
    const QString value = Lookup(section, ident, &found);
    return found ? value : defaultValue;
}

int TDBIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    bool found = false;
    const QString value = Lookup(section, ident, &found);
    if (!found) return defaultValue;
    bool ok = false;
    // " 42 " reads as 42, while "4.5", an empty text or 3000000000, which overflows int, gives the
    // default.
    const int number = value.trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool TDBIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    // Passing the default as 1 or 0 carries it through unreadable text: a stored "-3" is true, but
    // a stored "yes" gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TDBIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    // The checks come before any statement runs, so a refused text leaves the stored row as it
    // was.
    CheckKey(section, ident);
    CheckText(QStringLiteral("vrednost"), value, ValueWidth);
    // The login is checked only when the program sends it; a login named by the server is not a
    // parameter.
    if (login_ && !ServerDecidesLogin()) CheckText(QStringLiteral("korisnik"), *login_, NameWidth);
    auto& conn = Connection();
    db::Params params = Key(section, ident);
    params.push_back({QStringLiteral("value"), value});
    if (conn.ExecSQL(QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET value = :value") + Where(), params) > 0)
        return;
    // Reached only when the update reports no row. The insert uses the same named parameters, so
    // params serves both statements.
    conn.ExecSQL(
        login_
            ? QStringLiteral("INSERT INTO %1 (login, section, ident, value) VALUES (%2, :section, :ident, :value)")
                  .arg(Table(), Login())
            : QStringLiteral("INSERT INTO %1 (section, ident, value) VALUES (:section, :ident, :value)").arg(Table()),
        params);
}

void TDBIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

void TDBIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

bool TDBIniFile::ValueExists(const QString& section, const QString& ident) const {
    bool found = false;
    Lookup(section, ident, &found);
    return found;
}

void TDBIniFile::DeleteKey(const QString& section, const QString& ident) {
    // The row count is ignored, so deleting a key that is not stored is no error.
    Connection().ExecSQL(QStringLiteral("DELETE FROM ") + Table() + Where(), Key(section, ident));
}

}  // namespace ovintra::host
