/*
 * Keeps a data module's datasets on one connection, fills string lists from table columns, and
 * gates posts and deletes. DataModuleCreate builds the validator that CommonBeforePost consults;
 * while there is none, posts pass unchecked. GetFieldValues has two paths: distinct values without
 * a key column come from the kept pick lists, and other requests run a query each time.
 */
#include "host/TCustomDM.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/SqlName.h"
#include "host/UpdateConflicts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZQuery.h"

#include <QSet>

namespace ovintra::host {

TCustomDM::TCustomDM(QObject* parent) : QObject(parent) {}

TCustomDM::~TCustomDM() = default;

void TCustomDM::SetZConnection(db::TZConnection* connection) {
    FZConnection = connection;
    // Kept lists were read through the previous connection, so they must not outlive it.
    FPickLists.Forget();
    for (auto* dataSet : FDataSetList) dataSet->SetConnection(connection);
}

db::TZQuery& TCustomDM::CreateQuery(const QString& name) {
    auto query = std::make_unique<db::TZQuery>(FZConnection);
    query->SetName(name);
    FDataSetList.push_back(query.get());
    FDataSets.push_back(std::move(query));
    // The move has emptied the local pointer, so the result is taken from the raw list.
    return *FDataSetList.back();
}

void TCustomDM::GetFieldValues(const QString& column, const QString& table, QStringList& list, bool distinct,
                               const QString& emptyText, const QString& keyColumn) const {
    db::RequireConnection(FZConnection);
    const QString name = CheckedSqlName(column);
    const QString from = CheckedSqlName(table);
    QSet<QString> seen;
    // Comparison is exact here: a "BEOGRAD" already in the list does not keep out "Beograd".
    if (distinct) seen = QSet<QString>(list.cbegin(), list.cend());
    auto add = [&](const QString& value) {
        if (distinct) {
            if (seen.contains(value)) return;
            seen.insert(value);
        }
        list.append(value);
    };

    if (distinct && keyColumn.isEmpty()) {
        const TPickLists::TValues& values = FPickLists.Values(*FZConnection, from, name);
        for (const QString& value : values.values) add(value);
        // On this path the blank entry comes last; the cursor path below puts it where its row
        // falls.
        if (values.hasBlank && !emptyText.isEmpty()) add(emptyText);
        return;
    }

    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(name, from);
    if (!keyColumn.isEmpty()) sql += QStringLiteral(" ORDER BY %1").arg(CheckedSqlName(keyColumn));
    auto cursor = FZConnection->OpenCursor(sql);
    while (cursor->Next()) {
        QString value;
        if (!cursor->IsNull(0)) {
            const auto text = cursor->Text(0);
            value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        // Trimming only decides what counts as blank; other values keep their spaces.
        if (value.trimmed().isEmpty()) {
            if (emptyText.isEmpty()) continue;
            value = emptyText;
        }
        add(value);
    }
}

void TCustomDM::RefreshPickLists(const QString& table) { FPickLists.Forget(table); }

std::int64_t TCustomDM::GetLastInsertID() const {
    db::RequireConnection(FZConnection);
    return FZConnection->GetLastInsertID();
}

void TCustomDM::DataModuleCreate() {
    // Clearing first lets this step run again without keeping the earlier rules.
    FFieldValidations.clear();
    CreateFieldValidations();
    CreateRelations();
    FValidator = std::make_unique<TValidator>(FFieldValidations);
}

void TCustomDM::SetValidator(std::unique_ptr<TValidator> validator) { FValidator = std::move(validator); }

void TCustomDM::CommonBeforePost(db::TDataSet& dataSet) {
    if (FValidator) FValidator->Validate(dataSet, FWarningAnswer);
}

void TCustomDM::CommonBeforeDelete(db::TDataSet& dataSet) {
    // Without a current row there is nothing to ask, and a delete that DeleteConfirmedByConflict
    // accepts is not asked about again.
    if (!dataSet.Active() || dataSet.IsEmpty() || DeleteConfirmedByConflict(dataSet)) return;
    if (!Confirm(HostText(CMN_DELETE_CONFIRM))) throw EAbort();
}

}  // namespace ovintra::host
