#pragma once

// What the user decides when a post or delete finds that another user changed
// the row meanwhile (db::UpdateConflictError): one question, asked through the
// message-box hook, and its answer applied to the dataset. The general error
// display and the detail dialogs' Apply route every such conflict here.

#include "platform/Export.h"

namespace ovintra::db {
class TDataSet;
class UpdateConflictError;
}  // namespace ovintra::db

namespace ovintra::host {

enum class TConflictAnswer {
    TakeTheirs,  // the row shows the other user's values; the user's other entries stay in the edit
    WriteOver,   // the user keeps the entries; the caller posts (or deletes) again
    KeepEditing  // nothing decided: the edit stays as it is
};

// Shows the fields and the other user's values and asks. For a post: take the
// other values, write over them, or go on editing. For a delete: whether to
// delete the changed row all the same (No shows the other user's values).
OV_EXPORT TConflictAnswer AskUpdateConflict(const db::UpdateConflictError& conflict);

// Asks, and for WriteOver posts or deletes again at once; yet another user's
// change meanwhile asks again.
OV_EXPORT void ResolveUpdateConflict(const db::UpdateConflictError& conflict);

// Whether a delete of the dataset's row is the repeat the user has just
// confirmed in the conflict question, so the usual confirmation is not asked twice.
OV_EXPORT bool DeleteConfirmedByConflict(const db::TDataSet& dataSet);

}  // namespace ovintra::host
