#pragma once

// Wiping a secret typed by a user (a login password) from the memory the
// program and Qt kept it in, so that a core image or a later reader of freed
// memory does not find it. Qt's text classes share one buffer among copies and
// free it without clearing it; these write zeros into that buffer first.

#include "platform/Export.h"

#include <QByteArray>
#include <QString>

class QLineEdit;

namespace ovintra::host {

// Zeroes the whole buffer the text uses (also where its copies see it, and its
// spare room, where older text may lie), then empties the text.
OV_EXPORT void WipeText(QString& text);
OV_EXPORT void WipeBytes(QByteArray& bytes);

// Gives an empty entry room for `room` typed characters in its text and in
// its undo history (which keeps every typed character) before anything is
// typed: while they grow, Qt moves both to larger blocks and frees the old
// ones as they are, prefixes of the secret in them. A longer secret still
// works; only its earlier blocks are then left unwiped.
OV_EXPORT void PrepareSecretEntry(QLineEdit& edit, int room = 1024);

// Wipes a line edit's text where the edit keeps it: the text's buffer, and
// its undo history. The edit is empty afterwards.
OV_EXPORT void WipeLineEdit(QLineEdit& edit);

}  // namespace ovintra::host
