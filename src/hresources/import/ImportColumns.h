#pragma once

// Which employee column each column of an imported file fills: the file names
// a column by the title the list shows (the field's label, "Prezime") or by the
// column's name ("lastname"), in any case.

#include "platform/Export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::db {
class TField;
}

namespace ovintra::hresources {

class THResourcesDM;

enum class TImportColumnKind {
    Imported,
    // An employee column a file may show but that an import never writes: the
    // key, the computed years of service, the change stamps.
    NotImported,
    // The wizard's user chose to leave it out.
    Ignored,
    Unknown,
    // A second column naming a column an earlier one already fills.
    Repeated,
};

struct TImportColumn {
    int index = 0;
    QString title;
    TImportColumnKind kind = TImportColumnKind::Unknown;
    db::TField* field = nullptr;  // the employee field it names; null when Unknown
    int firstIndex = -1;          // Repeated: the column that fills the field
};

// The fields of the data module's EmployeeZQ an import may write, in the dataset's order.
OV_EXPORT std::vector<db::TField*> ImportableFields(const THResourcesDM& dm);

OV_EXPORT std::vector<TImportColumn> MatchImportColumns(const THResourcesDM& dm, const QStringList& header);

// An empty file to fill: the header with every importable column's title, as the
// list's CSV export writes it (UTF-8 with a byte-order mark, ';', CRLF).
OV_EXPORT QByteArray ImportTemplateCsv(const THResourcesDM& dm);

// "Kolona se ne uvozi" and the like: what the wizard and the summary say of a column.
OV_EXPORT QString ImportColumnNote(const TImportColumn& column, const std::vector<TImportColumn>& columns);

}  // namespace ovintra::hresources
