/*
 * Turns a grid's column layout into settings text and back. A caller takes the store and the
 * section name from the first two functions and passes both to the load or save function. Values
 * are keyed by field name, so a changed column order does not misplace them.
 */
#include "hresources/views/ListSettings.h"

#include "host/Interfaces.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "platform/widgets/TDBGrid.h"

#include <QStringList>

namespace ovintra::hresources {

QString ListSettingsSection(const QString& list) {
    int userId = 0;
    QString name;
    if (HResourcesDM) DM().GetPublisher(userId, name, true);
    return QStringLiteral("HResources.%1.%2").arg(list).arg(userId < 0 ? 0 : userId);
}

host::TDBIniFile ListSettingsStore() {
    host::TUserDesc user;
    const auto security = GlobalConsole ? GlobalConsole->FindModuleAs<host::ISecurityModule>() : nullptr;
    // Resets the descriptor so that nothing a failed lookup wrote reaches the login used below.
    if (!security || !security->GetUser(user, false)) user = {};
    return host::TDBIniFile::OfUser(HResourcesDM ? DM().ZConnection() : nullptr, user.Login);
}

void LoadListColumns(widgets::TDBGrid& grid, const host::TDBIniFile& ini, const QString& section) {
    bool changed = false;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        widgets::TColumn& column = grid.Column(i);
        // A missing key reads as an empty string, which splits into one part and is skipped.
        const QStringList parts = ini.ReadString(section, column.FieldName, QString()).split(u',');
        if (parts.size() != 2) continue;
        bool visibleOk = false, widthOk = false;
        const int visible = parts[0].toInt(&visibleOk);
        const int width = parts[1].toInt(&widthOk);
        // Both numbers are checked before either is assigned: "0,6000" changes neither width nor
        // visibility.
        if (!visibleOk || !widthOk || (visible != 0 && visible != 1) || width < 0 || width > 5000) continue;
        column.Visible = visible == 1;
        column.Width = width;
        changed = true;
    }
    if (changed) grid.ApplyColumns();
}

void SaveListColumns(const widgets::TDBGrid& grid, host::TDBIniFile& ini, const QString& section,
                     const std::function<bool(const widgets::TColumn&)>& shown) {
    for (const widgets::TColumn& column : grid.Columns()) {
        // A given callback decides for every column, not only the hidden ones.
        const bool visible = shown ? shown(column) : column.Visible;
        ini.WriteString(section, column.FieldName, QStringLiteral("%1,%2").arg(visible ? 1 : 0).arg(column.Width));
    }
}

}  // namespace ovintra::hresources
