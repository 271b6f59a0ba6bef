#pragma once

// The list's visible columns and their widths, kept per user and per list in
// the user's own settings (host::TDBIniFile::OfUser): section "HResources.<list>.<user id>" ("List" for
// the console's list, "Picker" for the employee picker's), one key per column
// (its field name) holding "<1 or 0>,<width in pixels, 0 for the default>".

#include "host/TDBIniFile.h"
#include "platform/Export.h"

#include <QString>

#include <functional>

namespace ovintra::widgets {
class TDBGrid;
struct TColumn;
}  // namespace ovintra::widgets

namespace ovintra::hresources {

inline constexpr char kConsoleList[] = "List";
inline constexpr char kPickerList[] = "Picker";

// The section of the logged-in user for that list; user id 0 when the user is not known.
OV_EXPORT QString ListSettingsSection(const QString& list = QLatin1String(kConsoleList));

// The logged-in user's own settings on the data module's connection.
OV_EXPORT host::TDBIniFile ListSettingsStore();

// Columns without a stored value, and unreadable values, keep what they have.
OV_EXPORT void LoadListColumns(widgets::TDBGrid& grid, const host::TDBIniFile& ini, const QString& section);
// `shown` gives the visibility stored for a column the grid shows otherwise (one
// an option hides), so the user's own choice is kept.
OV_EXPORT void SaveListColumns(const widgets::TDBGrid& grid, host::TDBIniFile& ini, const QString& section,
                               const std::function<bool(const widgets::TColumn&)>& shown = {});

}  // namespace ovintra::hresources
