#include "console/SecurityModule.h"

#include "host/ChangeLog.h"
#include "host/OperatingSystemUser.h"
#include "hostdb/HostRoles.h"

namespace ovintra::console {

TSecurityModule::TSecurityModule(std::unique_ptr<db::TZConnection> connection) : connection_(std::move(connection)) {}

TSecurityModule::~TSecurityModule() = default;

bool TSecurityModule::QueryInterface(const host::TGUID& iid, void** out) {
    if (iid == host::ISecurityModule::IID) return Answer<host::ISecurityModule>(this, out);
    if (iid == host::IUserRights::IID) return Answer<host::IUserRights>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

void TSecurityModule::Connect() {
    connection_->Connect();
    if (operator_) return;
    operator_ = EnsureUser(OperatorLogin());
    ReadRights();
    // From here on every write of the module's tables names the operator in the change history.
    host::RecordChanges(*connection_, operator_->ID, operator_->Login);
}

bool TSecurityModule::HasRight(const QString& right) {
    Connect();
    return rights_.count(right) > 0;
}

QString TSecurityModule::GetRoleName() {
    Connect();
    return roleName_;
}

void TSecurityModule::ReadRights() {
    roleName_.clear();
    rights_.clear();
    auto cursor = connection_->OpenCursor(
        "SELECT r.name, rr.rightname FROM hostuser AS u JOIN hostrole AS r ON r.roleid = u.roleid "
        "LEFT JOIN hostroleright AS rr ON rr.roleid = r.roleid WHERE u.userid = :id AND u.active IN ('Y', 'y')",
        {{"id", QVariant::fromValue<qlonglong>(operator_->ID)}});
    while (cursor->Next()) {
        roleName_ = QString::fromUtf8(cursor->Text(0));
        if (!cursor->IsNull(1)) rights_.insert(QString::fromUtf8(cursor->Text(1)));
    }
}

bool TSecurityModule::GetUser(host::TUserDesc& user, bool byId) {
    if (!byId) {
        Connect();
        user = *operator_;
        return true;
    }
    connection_->Connect();
    const std::optional<host::TUserDesc> found = FindUser("userid", user.ID);
    if (!found) return false;
    user = *found;
    return true;
}

QString TSecurityModule::OperatorLogin() {
    if (connection_->Engine() == db::Engine::SQLite) return host::CurrentOsUser().login;
    // The name the administrator's tool and the settings view know the session by.
    if (const QString session = hostdb::SessionLogin(*connection_); !session.isEmpty()) return session;
    return connection_->Settings().user;
}

std::optional<host::TUserDesc> TSecurityModule::FindUser(const QString& whereColumn, const QVariant& value) {
    auto cursor = connection_->OpenCursor(
        "SELECT userid, login, firstname, lastname FROM hostuser WHERE " + whereColumn + " = :value",
        {{"value", value}});
    if (!cursor->Next()) return std::nullopt;
    host::TUserDesc user;
    user.ID = std::int32_t(cursor->Int64(0));
    user.Login = QString::fromUtf8(cursor->Text(1));
    user.FirstName = cursor->IsNull(2) ? QString() : QString::fromUtf8(cursor->Text(2));
    user.LastName = cursor->IsNull(3) ? QString() : QString::fromUtf8(cursor->Text(3));
    return user;
}

host::TUserDesc TSecurityModule::EnsureUser(const QString& login) {
    if (login.isEmpty()) throw OvintraError(QStringLiteral("Ne mogu da utvrdim ko je prijavljen."));
    if (auto user = FindUser("login", login)) return *user;
    QString firstName = login;
    QString lastName;
    if (connection_->Engine() == db::Engine::SQLite) {
        const host::OsUser os = host::CurrentOsUser();
        if (!os.firstName.isEmpty()) {
            firstName = os.firstName;
            lastName = os.lastName;
        }
    }
    // The first user of a database where nobody holds a role yet made it: its
    // administrator. Users without a role do not count: the demo data's operator
    // is only the name on its change stamps, and without this rule the one who
    // made an embedded demo database could not see its employees. Two consoles
    // starting at once on such a database both see nobody with a role; the second
    // insert finds the login taken or a role holder, so at most the users that
    // really came first get the role.
    try {
        connection_->ExecSQL(
            "INSERT INTO hostuser (login, firstname, lastname, active, roleid) "
            "SELECT :login, :firstname, :lastname, 'Y', "
            "(SELECT roleid FROM hostrole WHERE name = :administrator AND NOT EXISTS "
            "(SELECT 1 FROM hostuser WHERE roleid IS NOT NULL))",
            {{"login", login},
             {"firstname", firstName.left(50)},
             {"lastname", lastName.left(50)},
             {"administrator", QString::fromUtf8(hostdb::kAdministratorRole)}});
    } catch (const db::DatabaseError&) {
        // Another console may have added the same login meanwhile (unique index).
        if (auto user = FindUser("login", login)) return *user;
        // On a server the clerks' accounts may not add users: the administrator does.
        if (connection_->Engine() == db::Engine::MySQL)
            throw OvintraError(QStringLiteral("Korisnik %1 nije upisan u bazu. Administrator ga upisuje naredbom "
                                              "\"ovintra-admin user add %1 --role ULOGA\".")
                                   .arg(login));
        throw;
    }
    if (auto user = FindUser("login", login)) return *user;
    throw OvintraError(QStringLiteral("Korisnik %1 nije upisan.").arg(login));
}

}  // namespace ovintra::console
