#pragma once

// The warning rule on an employee's identity number (JMBG): a number that is not
// a Serbian citizen's as entered (not 13 digits, or a check digit that does not
// follow) is shown to the clerk, who may keep it: foreign nationals' numbers differ.

#include "platform/Export.h"

namespace ovintra::db {
class TField;
}

namespace ovintra::hresources {

// True for a citizen's number; otherwise raises ValidationError saying what is wrong with it.
OV_EXPORT bool TestIdentityNumber(db::TField& field);

}  // namespace ovintra::hresources
