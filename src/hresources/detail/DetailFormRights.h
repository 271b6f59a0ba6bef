#pragma once

// The detail form's share of the user's rights. An entry is protected when its
// field is one of the protected columns (host/ProtectedData.h), and so is the
// stamp that unlocks a protected group: the mark comes from the one list the
// data module's statements follow, so the form and the data cannot disagree.
// Without the right to see them protected entries are masked; without the right
// to change them they stay locked, saying why; so do the commands.

#include "hresources/detail/DetailFormEntries.h"
#include "platform/Export.h"

#include <QString>

namespace ovintra::hresources {

// What a masked entry shows in place of the value it was not given.
inline constexpr const char* kMaskedText = "••••••";

OV_EXPORT bool IsProtectedEntry(const TDetailEntry& entry);

// Applies the data module's access to the form's entries and commands; run when
// the form is made and again whenever a stamp unlocks a group.
OV_EXPORT void ApplyDetailFormRights(THResourcesDetailForm& form);

}  // namespace ovintra::hresources
