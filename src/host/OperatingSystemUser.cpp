#include "host/OperatingSystemUser.h"

#include <pwd.h>
#include <unistd.h>

namespace ovintra::host {

void SplitGecosName(const QString& gecos, QString& firstName, QString& lastName) {
    const QString fullName = gecos.section(',', 0, 0).simplified();
    const qsizetype space = fullName.lastIndexOf(' ');
    firstName = space < 0 ? fullName : fullName.left(space);
    lastName = space < 0 ? QString() : fullName.mid(space + 1);
}

OsUser CurrentOsUser() {
    OsUser user;
    user.login = qEnvironmentVariable("USER");
    const passwd* entry = getpwuid(getuid());
    if (user.login.isEmpty() && entry && entry->pw_name) user.login = QString::fromLocal8Bit(entry->pw_name);
    // GECOS belongs to the uid's account; it names the operator only when USER does.
    if (entry && entry->pw_gecos && entry->pw_name && user.login == QString::fromLocal8Bit(entry->pw_name))
        SplitGecosName(QString::fromLocal8Bit(entry->pw_gecos), user.firstName, user.lastName);
    return user;
}

}  // namespace ovintra::host
