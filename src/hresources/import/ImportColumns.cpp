/*
 * Matches the titles in a file's header to fields of the employee dataset and words the outcome
 * for the user. MatchImportColumns looks each title up by folded name or label and gives it a
 * kind, which ImportColumnNote later turns into a sentence. ImportTemplateCsv takes its titles
 * from ImportableFields, which shares the NeverImported test with the matching, so the template
 * leaves out the columns the matching would mark NotImported.
 */
#include "hresources/import/ImportColumns.h"

#include "host/CsvField.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <QHash>

namespace ovintra::hresources {

namespace {

// Written by the program itself (the key, the stamps of the detail form) or a
// reference to another table's key: a file never sets them.
bool NeverImported(const THResourcesDM& dm, const db::TField* field) {
    // The key fields are compared by pointer, so the field must come from this same dm. The suffix
    // tests are case-sensitive.
    return field->Calculated() || field == dm.EmployeeZQemployeeid || field == dm.EmployeeZQemployeetransportzoneid ||
           field->FieldName().endsWith(QLatin1String("changedate")) ||
           field->FieldName().endsWith(QLatin1String("changeuserid"));
}

QString Folded(const QString& title) { return title.trimmed().toCaseFolded(); }

}  // namespace

std::vector<db::TField*> ImportableFields(const THResourcesDM& dm) {
    std::vector<db::TField*> fields;
    for (db::TField* field : dm.EmployeeZQ->Fields())
        if (!NeverImported(dm, field)) fields.push_back(field);
    return fields;
}

std::vector<TImportColumn> MatchImportColumns(const THResourcesDM& dm, const QStringList& header) {
    QHash<QString, db::TField*> byTitle;
    // Labels first: a column's name that happens to be another's label ("Kod") loses to the label.
    for (db::TField* field : dm.EmployeeZQ->Fields()) byTitle.insert(Folded(field->FieldName()), field);
    // QHash::insert replaces an existing entry, so running this pass second is what makes the
    // label win.
    for (db::TField* field : dm.EmployeeZQ->Fields()) byTitle.insert(Folded(field->DisplayLabel()), field);

    std::vector<TImportColumn> columns;
    // Remembers which column first took a field. If two titles name one field, say "Prezime" at 0
    // and "lastname" at 1, column 0 is Imported and column 1 becomes Repeated with firstIndex 0.
    QHash<const db::TField*, int> filledBy;
    for (int i = 0; i < header.size(); ++i) {
        TImportColumn column;
        column.index = i;
        column.title = header.at(i);
        column.field = byTitle.value(Folded(column.title), nullptr);
        if (!column.field) {
            column.kind = TImportColumnKind::Unknown;
        } else if (NeverImported(dm, column.field)) {
            column.kind = TImportColumnKind::NotImported;
        } else if (filledBy.contains(column.field)) {
            column.kind = TImportColumnKind::Repeated;
            column.firstIndex = filledBy.value(column.field);
        } else {
            column.kind = TImportColumnKind::Imported;
            filledBy.insert(column.field, i);
        }
        columns.push_back(column);
    }
    return columns;
}

QByteArray ImportTemplateCsv(const THResourcesDM& dm) {
    QStringList titles;
    for (const db::TField* field : ImportableFields(dm))
        titles << host::CsvField(field->DisplayLabel(), u';', host::TCsvReader::Program);
    return QByteArray("\xEF\xBB\xBF") + (titles.join(u';') + QStringLiteral("\r\n")).toUtf8();
}

QString ImportColumnNote(const TImportColumn& column, const std::vector<TImportColumn>& columns) {
    switch (column.kind) {
    case TImportColumnKind::Imported: return QStringLiteral("uvozi se u „%1“").arg(column.field->DisplayLabel());
    case TImportColumnKind::NotImported:
        return QStringLiteral("ne uvozi se: „%1“ upisuje sam program").arg(column.field->DisplayLabel());
    case TImportColumnKind::Ignored: return QStringLiteral("izostavljena");
    case TImportColumnKind::Unknown:
        return QStringLiteral("nepoznata kolona: ne odgovara nijednoj koloni zaposlenog (ni nazivu ni imenu kolone)");
    case TImportColumnKind::Repeated: {
        // firstIndex is -1 unless the matching set it, so it is checked before it indexes the
        // vector.
        const QString first = column.firstIndex >= 0 && column.firstIndex < static_cast<int>(columns.size())
                                  ? columns[static_cast<std::size_t>(column.firstIndex)].title
                                  : QString();
        return QStringLiteral("„%1“ se već uvozi iz kolone „%2“").arg(column.field->DisplayLabel(), first);
    }
    }
    return {};
}

}  // namespace ovintra::hresources
