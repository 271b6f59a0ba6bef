#pragma once

// The list's visible columns and their widths, kept per user in the host's
// settings store: section "HResources.List.<user id>", one key per column
// (its field name) holding "<1 or 0>,<width in pixels, 0 for the default>".

#include "platform/Export.h"

#include <QString>

namespace ovintra::widgets {
class TDBGrid;
}

namespace ovintra::host {
class TDBIniFile;
}

namespace ovintra::hresources {

// The section of the logged-in user; user id 0 when the user is not known.
OV_EXPORT QString ListSettingsSection();

// Columns without a stored value, and unreadable values, keep what they have.
OV_EXPORT void LoadListColumns(widgets::TDBGrid& grid, const host::TDBIniFile& ini, const QString& section);
OV_EXPORT void SaveListColumns(const widgets::TDBGrid& grid, host::TDBIniFile& ini, const QString& section);

}  // namespace ovintra::hresources
