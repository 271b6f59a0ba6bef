/*
 * Turns a connection address into checked settings and runs statements through the one engine
 * connection those settings select. Parse picks the engine by the address prefix; a MySQL address
 * is cut into user part, servers, database and options, and a malformed one raises DatabaseError
 * before any connection object exists. TZConnection keeps its state in Impl and forwards its work
 * to the engine. Calls that run something on the database go through use(), which opens the
 * connection first, while status queries and Rollback ask the engine directly and so never open
 * one.
 */
#include "platform/db/TZConnection.h"

#include "platform/db/ChangeRecorder.h"
#include "platform/db/MysqlConnection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqliteConnection.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace ovintra::db {

namespace {

constexpr int kDefaultMysqlPort = 3306;
constexpr int kDefaultTimeout = 10;

// A URL that did not parse is never shown: whatever part went wrong, it may hold the password.
[[noreturn]] void badUrl(const QString& why) {
    throw DatabaseError(QStringLiteral("Neispravna adresa baze podataka: %1").arg(why));
}

// Applied only after the address has been split, so an encoded separator such as %3A stays part of
// its value.
QString decoded(QStringView part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

// Percent-encoded text is plain ASCII, so Latin-1 loses nothing. Characters listed in keep stay as
// they are.
QString encoded(const QString& part, const char* keep = "") {
    return QString::fromLatin1(QUrl::toPercentEncoding(part, QByteArray(keep)));
}

int parsePort(QStringView text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    // An empty text, as left by "host:", fails toInt too and is refused instead of falling back to
    // the default port.
    if (!ok || port < 1 || port > 65535) badUrl(QStringLiteral("neispravan port servera"));
    return port;
}

// "host", "host:port", "[v6]" or "[v6]:port".
ServerAddress parseServer(QStringView text) {
    ServerAddress a;
    a.port = kDefaultMysqlPort;
    QStringView portText;
    bool hasPort = false;
    if (text.startsWith(u'[')) {
        // The closing bracket is looked for before any colon, since the colons inside an IPv6 host
        // are not port separators.
        const qsizetype close = text.indexOf(u']');
        if (close < 0) badUrl(QStringLiteral("nezatvorena IPv6 adresa"));
        a.host = text.mid(1, close - 1).toString();
        const QStringView after = text.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':')) badUrl(QStringLiteral("neispravan port servera"));
            portText = after.mid(1);
            hasPort = true;
        }
    } else if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        a.host = text.left(colon).toString();
        portText = text.mid(colon + 1);
        hasPort = true;
    } else {
        a.host = text.toString();
    }
    if (hasPort) a.port = parsePort(portText);
    if (a.host.isEmpty()) badUrl(QStringLiteral("nedostaje naziv servera"));
    for (const QChar c : a.host)
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'[' || c == u']' || (c == u':' && !text.startsWith(u'[')))
            badUrl(QStringLiteral("neispravan naziv servera"));
    return a;
}

// Expects the text after the scheme. The order of the cuts matters: the user part goes first, so a
// '/', '?' or ',' in a password is not taken for a separator, then the options, then the database
// name.
ConnectionSettings parseMysql(QStringView rest) {
    ConnectionSettings s;
    s.engine = Engine::MySQL;
    s.port = kDefaultMysqlPort;
    s.timeoutSeconds = kDefaultTimeout;

    // The user part runs to the last '@', so a password keeps every character it holds.
    if (const qsizetype at = rest.lastIndexOf(u'@'); at >= 0) {
        const QStringView userInfo = rest.left(at);
        rest = rest.mid(at + 1);
        // Only the first colon separates: "u:p:q" gives user u and password p:q. A colon in the
        // user name must therefore come encoded.
        if (const qsizetype colon = userInfo.indexOf(u':'); colon >= 0) {
            s.user = decoded(userInfo.left(colon));
            s.password = decoded(userInfo.mid(colon + 1));
        } else {
            s.user = decoded(userInfo);
        }
    }

    QStringView query;
    if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
        query = rest.mid(q + 1);
        rest = rest.left(q);
    }
    QStringView authority = rest, path;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        path = rest.mid(slash + 1);
    }
    // Checked before decoding, so only a literal slash is refused; one written as %2F becomes part
    // of the name.
    if (path.contains(u'/')) badUrl(QStringLiteral("ime baze ne sme da sadrži \"/\""));
    s.database = decoded(path);

    if (!authority.isEmpty())
        for (QStringView server : authority.split(u',')) s.servers.push_back(parseServer(server));

    for (QStringView option : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(u'=');
        // An option without '=' gets an empty value, which both known options refuse. Keys are
        // case-sensitive, and a repeated option overwrites the earlier one.
        const QStringView key = eq < 0 ? option : option.left(eq);
        const QString value = eq < 0 ? QString() : decoded(option.mid(eq + 1));
        if (key == QLatin1String("socket")) {
            if (value.isEmpty()) badUrl(QStringLiteral("prazna putanja soketa"));
            s.socket = value;
        } else if (key == QLatin1String("timeout")) {
            bool ok = false;
            const int t = value.toInt(&ok);
            if (!ok || t < 2 || t > 3600) badUrl(QStringLiteral("neispravno vreme čekanja (od 2 do 3600 sekundi)"));
            s.timeoutSeconds = t;
        } else {
            badUrl(QStringLiteral("nepoznata opcija \"%1\"").arg(key.toString()));
        }
    }
    // Without a server the socket alone is enough. The localhost entry then keeps the list
    // non-empty, which the front() calls below rely on.
    if (s.servers.empty()) {
        if (s.socket.isEmpty()) badUrl(QStringLiteral("nedostaje server"));
        s.servers.push_back({QStringLiteral("localhost"), kDefaultMysqlPort});
    }
    if (!s.socket.isEmpty() && s.servers.size() > 1) badUrl(QStringLiteral("soket se ne može zadati uz više servera"));
    // host and port repeat the first server of the list.
    s.host = s.servers.front().host;
    s.port = s.servers.front().port;
    return s;
}

}  // namespace

ConnectionSettings ConnectionSettings::Parse(const QString& text) {
    const QString url = text.trimmed();
    if (url.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        ConnectionSettings s;
        s.engine = Engine::SQLite;
        QString path = url.mid(7);
        if (path.startsWith(QLatin1String("//"))) path = path.mid(2);
        if (path.isEmpty()) badUrl(QStringLiteral("nedostaje putanja datoteke"));
        s.path = path;
        return s;
    }
    // Both prefixes lead to the same parser and to Engine::MySQL.
    for (const char* scheme : {"mysql://", "mariadb://"}) {
        const QLatin1String prefix(scheme);
        if (url.startsWith(prefix, Qt::CaseInsensitive)) return parseMysql(QStringView(url).mid(prefix.size()));
    }
    badUrl(QStringLiteral("očekuje se sqlite:PUTANJA ili mysql://korisnik@server[,server...]/baza"));
}

// Leaves the password out, so the text can be shown. Default port and timeout are omitted, and the
// other parts are encoded to match what Parse decodes.
QString ConnectionSettings::DisplayUrl() const {
    if (engine == Engine::SQLite) return QStringLiteral("sqlite:") + path;
    QString url = QStringLiteral("mysql://");
    if (!user.isEmpty()) url += encoded(user) + u'@';
    QStringList shown;
    // Settings filled in without a server list show their single host and port instead.
    for (const ServerAddress& a : servers.empty() ? std::vector<ServerAddress>{{host, port}} : servers) {
        // An IPv6 host needs its brackets back, or its first colon would read as the start of a
        // port.
        QString one = a.host.contains(u':') ? u'[' + a.host + u']' : a.host;
        if (a.port != kDefaultMysqlPort) one += u':' + QString::number(a.port);
        shown << one;
    }
    url += shown.join(u',');
    url += u'/' + encoded(database);
    QStringList options;
    if (!socket.isEmpty()) options << QStringLiteral("socket=") + encoded(socket, "/");
    if (timeoutSeconds != kDefaultTimeout) options << QStringLiteral("timeout=") + QString::number(timeoutSeconds);
    if (!options.isEmpty()) url += u'?' + options.join(u'&');
    return url;
}

// Half the timeout, rounded down: 10 gives 5 and 3 gives 1. The lower bound matters for settings
// not made by Parse, where a timeout below 2 would give 0.
int ConnectionSettings::LockWaitSeconds() const { return std::max(1, timeoutSeconds / 2); }

Cursor::~Cursor() = default;

struct TZConnection::Impl {
    explicit Impl(ConnectionSettings s) : settings(std::move(s)) {
        // Reads the member, not s, which has been moved from by now. The engine choice is fixed
        // for the connection's lifetime.
        if (settings.engine == db::Engine::SQLite)
            engine = std::make_unique<SqliteConnection>(settings);
        else
            engine = std::make_unique<MysqlConnection>(settings);
    }

    // Statements open the connection on first use, as a dataset on a closed connection does.
    EngineConnection& use() {
        // Runs before every statement, not just the first, so Open has to accept a connection that
        // is already open.
        engine->Open();
        return *engine;
    }

    ConnectionSettings settings;
    std::unique_ptr<EngineConnection> engine;
    // Counts the transactions started through this object. It never goes down, so a changed number
    // tells a caller that another one was begun since.
    std::uint64_t transactions = 0;
    std::shared_ptr<ChangeRecorder> recorder;
    int restoring = 0;
};

TZConnection::TZConnection(ConnectionSettings settings) : d(std::make_unique<Impl>(std::move(settings))) {}

std::unique_ptr<TZConnection> TZConnection::FromUrl(const QString& url) {
    return std::make_unique<TZConnection>(ConnectionSettings::Parse(url));
}

TZConnection::~TZConnection() = default;

Engine TZConnection::Engine() const { return d->settings.engine; }
const SqlDialect& TZConnection::Dialect() const { return SqlDialect::Of(d->settings.engine); }
const ConnectionSettings& TZConnection::Settings() const { return d->settings; }

void TZConnection::Connect() { d->engine->Open(); }

void TZConnection::Disconnect() { d->engine->Close(); }

bool TZConnection::Connected() const { return d->engine->IsOpen(); }

QString TZConnection::Server() const { return d->engine->Server(); }

void TZConnection::SyncWithCluster() { d->use().SyncWithCluster(); }

std::int64_t TZConnection::ExecSQL(const QString& sql, const Params& params) { return d->use().Exec(sql, params); }

// Differs from OpenStreamedCursor only in the last argument, which asks the engine for streaming.
std::unique_ptr<Cursor> TZConnection::OpenCursor(const QString& sql, const Params& params) {
    return d->use().OpenCursor(sql, params, false);
}

std::unique_ptr<Cursor> TZConnection::OpenStreamedCursor(const QString& sql, const Params& params) {
    return d->use().OpenCursor(sql, params, true);
}

std::vector<std::optional<std::string>> TZConnection::TextColumn(const QString& sql) {
    return d->use().TextColumn(sql);
}

std::int64_t TZConnection::GetLastInsertID() { return d->use().LastInsertId(); }

void TZConnection::StartTransaction() {
    d->use().Begin();
    // Reached only when Begin returned, so a failed start leaves the number unchanged.
    ++d->transactions;
}

void TZConnection::Commit() { d->use().Commit(); }

void TZConnection::Commit(const std::function<void()>& whileWriting) { d->use().CommitLarge(whileWriting); }

std::int64_t TZConnection::ExecTransaction(const QString& sql, const Params& params) {
    // Asks the engine without opening the connection, and refuses before the counter or the
    // database is touched.
    if (InTransaction()) throw DatabaseError(QStringLiteral("Transakcija je već započeta"));
    // Counted before the statement runs, so the number moves even when Exec raises, unlike in
    // StartTransaction.
    ++d->transactions;
    return d->use().Exec(sql, params);
}

void TZConnection::CommitWith(const QString& sql, const Params& params) { d->use().CommitWith(sql, params); }

void TZConnection::Rollback() {
    // On a closed connection this does nothing, where use() would open one merely to roll back.
    if (d->engine->IsOpen()) d->engine->Rollback();
}

bool TZConnection::InTransaction() const { return d->engine->InTransaction(); }

std::uint64_t TZConnection::TransactionNumber() const { return d->transactions; }

// Shares ownership and releases the recorder held before; a null pointer removes it.
void TZConnection::SetChangeRecorder(std::shared_ptr<ChangeRecorder> recorder) { d->recorder = std::move(recorder); }

// The pointer stays owned by the connection and may dangle after SetChangeRecorder replaces it;
// null when none is set.
ChangeRecorder* TZConnection::Recorder() const { return d->recorder.get(); }

// Gives out the counter itself, so callers change it in place and must undo their own change, also
// when an exception passes.
int& TZConnection::RestoringDepth() { return d->restoring; }

std::vector<QString> TZConnection::TableNames() { return d->use().TableNames(); }

}  // namespace ovintra::db
