#pragma once

// A table of message texts looked up by key ("_CMN_NO_MODULE"), and the
// formatting of their "%s"/"%d" placeholders. The host's texts are one such
// table; a module keeps its own texts in another.

#include "platform/Export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace ovintra::host {

class OV_EXPORT TMessageTable {
public:
    TMessageTable(std::initializer_list<std::pair<const char*, const char*>> entries);

    bool Contains(const QString& key) const;
    // The text of the key; a key that is not in the table yields the key itself,
    // so a missing text shows up instead of an empty message.
    QString Text(const QString& key) const;
    QStringList Keys() const;

private:
    QHash<QString, QString> texts_;
};

// Fills "%s" and "%d" placeholders in order with `args` ("%%" is a percent sign).
// Arguments are inserted as they are, never scanned for placeholders again; a
// placeholder without an argument stays in the text.
OV_EXPORT QString FormatMessage(const QString& pattern, const QStringList& args);

}  // namespace ovintra::host
