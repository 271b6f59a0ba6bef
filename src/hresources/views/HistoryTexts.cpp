/*
 * Turns recorded changes of employee data into display lines with Serbian table names, field
 * labels and values. HistoryLines walks the entries, finds each column's label and dataset field
 * once, and formats the values before and after through ValueText. Labels and types come from the
 * data module's datasets where possible, and from the tables here otherwise. Names that neither
 * source knows are shown raw, so a new column still appears in the history.
 */
#include "hresources/views/HistoryTexts.h"

#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/resources/HResourcesResourceString.h"

#include <QDate>
#include <QHash>

#include <iterator>

namespace ovintra::hresources {

namespace {

// Pairs a database table name with its UTF-8 caption.
struct TName {
    const char* table;
    const char* text;
};

// The window captions of the module, where a window edits the table.
constexpr TName kTables[] = {
    {"employee", "Zaposleni"},
    {"employeepreviousworking", "Prethodni radni staž"},
    {"employeepreviousaveragevalue", "Prethodne prosečne vrednosti"},
    {"employeetransportzone", "Zone prevoza"},
    {"employeecard", "Kartice"},
    {"employeelogin", "Prijava"},
    {"binarydata", "Slika"},
};

struct TLabel {
    const char* table;  // nullptr: any table
    const char* column;
    const char* text;
};

// Columns no dataset of the data module labels.
constexpr TLabel kLabels[] = {
    {nullptr, "employeeid", "Zaposleni (ključ)"},
    {"employee", "employeetransportzoneid", "Zona prevoza"},
    {"employee", "namedetailchangedate", "Datum promene imena"},
    {"employee", "namedetailchangeuserid", "Ime promenio"},
    {"employee", "contactdetailchangedate", "Datum promene kontakta"},
    {"employee", "contactdetailchangeuserid", "Kontakt promenio"},
    {"employee", "bankdetailchangeuserid", "Banku promenio"},
    {"employeelogin", "password", "Lozinka"},
    {"employeelogin", "idstring", "ID kartice"},
    {"binarydata", "data", "Slika"},
    {"binarydata", "datatype", "Vrsta"},
    {"binarydata", "externaltable", "Tabela"},
    {"binarydata", "externalid", "Ključ u tabeli"},
};

// Tables without a dataset here, such as employeelogin and binarydata, give nullptr. Their labels
// then come from kLabels and their values are shown without type formatting.
db::TZQuery* DataSetOf(const THResourcesDM& dm, const QString& table) {
    if (table == u"employee") return dm.EmployeeZQ;
    if (table == u"employeepreviousworking") return dm.EmployeePreviousWorkingZQ;
    if (table == u"employeepreviousaveragevalue") return dm.EmployeePreviousAverageValueZQ;
    if (table == u"employeetransportzone") return dm.EmployeeTransportZoneZQ;
    if (table == u"employeecard") return dm.EmployeeCardZQ;
    return nullptr;
}

const db::TField* FieldOf(const THResourcesDM& dm, const QString& table, const QString& column) {
    const db::TZQuery* dataSet = DataSetOf(dm, table);
    return dataSet ? dataSet->FindField(column) : nullptr;
}

// The key is named after its table: employeecardid is the row key of employeecard, while
// employeeid in that table is a reference and doesn't count.
bool IsRowKey(const QString& table, const QString& column) { return column == table + QStringLiteral("id"); }

// Only an exact match with firstCode gives the first text. Any other value gives the second, so a
// caller that wants an empty value left blank must test for it beforehand.
QString Words(const QString& value, const char* first, const char* second, const QString& firstCode) {
    return ResText(value == firstCode ? first : second);
}

}  // namespace

QString HistoryTableName(const QString& table) {
    for (const TName& name : kTables)
        if (table == QLatin1String(name.table)) return QString::fromUtf8(name.text);
    return table;
}

// The dataset's label wins, then kLabels, then the general word for a row key, then the raw name.
// A display label equal to the field name means that none was set, so the search goes on. As
// kLabels is read before the key test, employeeid gets its own label even in the employee table.
QString HistoryFieldLabel(const THResourcesDM& dm, const QString& table, const QString& column) {
    if (const db::TField* field = FieldOf(dm, table, column); field && field->DisplayLabel() != field->FieldName())
        return field->DisplayLabel();
    for (const TLabel& label : kLabels)
        if ((!label.table || table == QLatin1String(label.table)) && column == QLatin1String(label.column))
            return QString::fromUtf8(label.text);
    if (IsRowKey(table, column)) return QStringLiteral("Ključ");
    return column;
}

namespace {

QString ValueText(const THResourcesDM& dm, const db::TField* field, const std::optional<QString>& value,
                  TValueForm form) {
    // A secret never reaches the text, whatever was recorded. A missing value gives an empty
    // string too.
    if (form == TValueForm::Secret || !value) return QString();
    // In this form the value is already the size, so "2048" becomes "2048 bajtova".
    if (form == TValueForm::Size) return QStringLiteral("%1 bajtova").arg(*value);
    if (!field) return *value;
    // Coded fields are recognised by comparing pointers with the data module's own fields, so this
    // has to precede the switch on the data type.
    if (field == dm.EmployeeZQsex)
        return value->isEmpty() ? QString() : Words(*value, SEX_M_CAP, SEX_F_CAP, QStringLiteral("m"));
    if (field == dm.EmployeeZQmaritalstatus) return Words(*value, MARITAL_N_CAP, MARITAL_Y_CAP, QStringLiteral("s"));
    switch (field->DataType()) {
    case db::TFieldType::ftBoolean:
        return host::HostText(value->compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? host::YES_CAP
                                                                                           : host::NO_CAP);
    case db::TFieldType::ftDate: {
        // Only the first ten characters are read, which drops a time part: "2024-03-05 00:00:00"
        // becomes "05.03.2024". Text that is no ISO date is shown unchanged.
        const QDate day = QDate::fromString(value->left(10), Qt::ISODate);
        return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : *value;
    }
    default: return *value;
    }
}

}  // namespace

// Formats a single value and looks its field up on each call. HistoryLines goes to ValueText
// directly with the field it has kept.
QString HistoryValueText(const THResourcesDM& dm, const QString& table, const QString& column,
                         const std::optional<QString>& value, TValueForm form) {
    return ValueText(dm, FieldOf(dm, table, column), value, form);
}

std::vector<THistoryLine> HistoryLines(const THResourcesDM& dm, const std::vector<THistoryEntry>& entries) {
    std::vector<THistoryLine> lines;
    // Two lines an entry is only a starting guess. The vector grows when there are more.
    lines.reserve(entries.size() * 2);
    // A busy employee's page has thousands of lines over a few dozen fields: each label is looked up once.
    struct TKnown {
        QString label;
        const db::TField* field;
    };
    QHash<QString, TKnown> known;
    auto field = [&](const QString& table, const QString& column) -> const TKnown& {
        // The table is part of the key because the same column name can have another label in
        // another table.
        const QString key = table + u'.' + column;
        auto found = known.constFind(key);
        if (found == known.constEnd())
            found = known.insert(key, {HistoryFieldLabel(dm, table, column), FieldOf(dm, table, column)});
        // The reference points into the hash and may not survive the next insertion. The loop
        // below is done with it before it asks for another column.
        return *found;
    };
    for (const THistoryEntry& entry : entries) {
        const QString what =
            HistoryTableName(entry.table) + QStringLiteral(": ") + ChangeKindText(entry.kind).toLower();
        // Inserts and deletes record the row as a whole, so their unchanged and technical columns
        // would only be noise.
        const bool wholeRow = entry.kind != TChangeKind::Update;
        // Comparing the size with this after the loop tells whether the entry produced a line.
        const std::size_t first = lines.size();
        for (const TColumnChange& change : entry.changes) {
            // Drops the row's own key and columns empty on both sides, but only for plain text.
            // Secrets and sizes stay, and an update keeps all its columns.
            if (wholeRow && change.form == TValueForm::Text &&
                (IsRowKey(entry.table, change.column) || (!change.before && !change.after)))
                continue;
            THistoryLine line;
            line.when = entry.changedAt;
            line.who = entry.userName;
            line.what = what;
            line.table = entry.table;
            line.column = change.column;
            const TKnown& column = field(entry.table, change.column);
            line.field = column.label;
            line.before = ValueText(dm, column.field, change.before, change.form);
            line.after = ValueText(dm, column.field, change.after, change.form);
            // Both texts are empty for a secret, so a note in the after column says what happened
            // to it: changed, deleted or, for a new row, set.
            if (change.form == TValueForm::Secret)
                line.after = entry.kind == TChangeKind::Update   ? QStringLiteral("(promenjena)")
                             : entry.kind == TChangeKind::Delete ? QStringLiteral("(obrisana)")
                                                                 : QStringLiteral("(postavljena)");
            // A size missing after an update means that the content was removed. On a delete the
            // after column stays empty, as the whole row is gone.
            if (change.form == TValueForm::Size && !change.after && entry.kind == TChangeKind::Update)
                line.after = QStringLiteral("(uklonjena)");
            lines.push_back(std::move(line));
        }
        // An entry with nothing to show still says that the row was written.
        if (lines.size() == first)
            lines.push_back(
                {entry.changedAt, entry.userName, what, entry.table, QString(), QString(), QString(), QString()});
    }
    return lines;
}

}  // namespace ovintra::hresources
