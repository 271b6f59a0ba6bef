#include "host/SecretText.h"

#include <QLineEdit>

#include <sodium.h>

namespace ovintra::host {

namespace {

template <class Pointer>
void ZeroAllocation(Pointer& d) {
    // Literal text has no allocation of its own and sits in read-only memory.
    if (!d.isMutable()) return;
    auto* start = d.data() - d.freeSpaceAtBegin();
    sodium_memzero(start, static_cast<size_t>(d.constAllocatedCapacity()) * sizeof(*start));
}

}  // namespace

void WipeText(QString& text) {
    ZeroAllocation(text.data_ptr());
    text = QString();
}

void WipeBytes(QByteArray& bytes) {
    ZeroAllocation(bytes.data_ptr());
    bytes = QByteArray();
}

void PrepareSecretEntry(QLineEdit& edit, int room) {
    // The history reaches its size with harmless characters and keeps its storage when setText forgets them.
    edit.insert(QString(room, QLatin1Char(' ')));
    QString text;
    text.reserve(room);
    // An empty text is taken as it is, reserved room included, and is the edit's alone once `text` goes.
    edit.setText(text);
}

void WipeLineEdit(QLineEdit& edit) {
    QString shown = edit.text();  // the edit's own buffer, shared
    const qsizetype typed = shown.size();
    WipeText(shown);
    // setText forgets the undo history but leaves its storage as it was; the
    // history's next entries are written over the old ones, so as many
    // harmless characters as it can hold go in before it is forgotten again.
    edit.setText(QString());
    edit.insert(QString(2 * typed + 64, QLatin1Char(' ')));
    edit.setText(QString());
}

}  // namespace ovintra::host
