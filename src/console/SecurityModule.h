#pragma once

// The host's security module: owns the console's one database connection and
// knows the operator. On MySQL the operator is the database login; on SQLite it
// is the operating-system user. Either is mapped to a row of hostuser, made on
// first use. At login it reads the user's rights through their role
// (host/UserRights.h); a user without a role, or removed (inactive), gets none, except the first user of a
// database that has no users yet, who becomes its administrator (the one who made
// the database).

#include "host/Interfaces.h"
#include "host/UserRights.h"
#include "platform/db/TZConnection.h"

#include <memory>
#include <optional>
#include <set>

namespace ovintra::console {

class TSecurityModule : public host::TInterfacedObject, public host::ISecurityModule, public host::IUserRights {
public:
    explicit TSecurityModule(std::unique_ptr<db::TZConnection> connection);

    bool QueryInterface(const host::TGUID& iid, void** out) override;

    db::TZConnection* GetConnection() override { return connection_.get(); }
    // Opens the connection if needed and looks the operator up (once).
    void Connect() override;
    bool GetUser(host::TUserDesc& user, bool byId) override;

    // The logged-in user's; the first call connects.
    bool HasRight(const QString& right) override;
    QString GetRoleName() override;

    // The operator's login as this engine sees it: the database login on
    // MySQL, the operating-system user on SQLite.
    QString OperatorLogin();

protected:
    ~TSecurityModule() override;

private:
    std::optional<host::TUserDesc> FindUser(const QString& whereColumn, const QVariant& value);
    host::TUserDesc EnsureUser(const QString& login);
    void ReadRights();

    std::unique_ptr<db::TZConnection> connection_;
    std::optional<host::TUserDesc> operator_;
    QString roleName_;
    std::set<QString> rights_;
};

}  // namespace ovintra::console
