#pragma once

// How the change history reads to the HR office: a column by the label the data
// module gives its field ("JMBG", "Početni datum"), a table by its Serbian name
// ("Prethodni radni staž"), a value as the forms show it (Da/Ne, Muški, dates as
// dd.MM.yyyy), and one history entry as the lines of the history grid.

#include "hresources/changes/ChangeHistory.h"
#include "platform/Export.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace ovintra::hresources {

class THResourcesDM;

OV_EXPORT QString HistoryTableName(const QString& table);
// The field's label in the data module's dataset of that table; a few columns no
// dataset labels (keys, change stamps, the login row, the photo) have their own;
// any other column shows its name.
OV_EXPORT QString HistoryFieldLabel(const THResourcesDM& dm, const QString& table, const QString& column);
OV_EXPORT QString HistoryValueText(const THResourcesDM& dm, const QString& table, const QString& column,
                                   const std::optional<QString>& value, TValueForm form);

// One line of the history grid: one column of one entry.
struct THistoryLine {
    QDateTime when;
    QString who;
    QString what;   // the table and the kind of change: "Zaposleni: izmena"
    QString table;  // as stored, with the column for the field filter
    QString column;
    QString field;  // its label
    QString before;
    QString after;
};

// The entries' lines, each entry's in its column order. An insert or a delete
// leaves out the columns without a value and the row's own key: they say nothing
// a reader needs.
OV_EXPORT std::vector<THistoryLine> HistoryLines(const THResourcesDM& dm, const std::vector<THistoryEntry>& entries);

}  // namespace ovintra::hresources
