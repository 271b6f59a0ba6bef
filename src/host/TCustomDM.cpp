#include "host/TCustomDM.h"

#include "host/ErrorDisplay.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/SqlName.h"
#include "host/UpdateConflicts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZQuery.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace ovintra::host {

TCustomDM::TCustomDM(QObject* parent) : QObject(parent) {}

TCustomDM::~TCustomDM() = default;

void TCustomDM::SetZConnection(db::TZConnection* connection) {
    FZConnection = connection;
    for (auto* dataSet : FDataSetList) dataSet->SetConnection(connection);
}

db::TZQuery& TCustomDM::CreateQuery(const QString& name) {
    auto query = std::make_unique<db::TZQuery>(FZConnection);
    query->SetName(name);
    FDataSetList.push_back(query.get());
    FDataSets.push_back(std::move(query));
    return *FDataSetList.back();
}

void TCustomDM::GetFieldValues(const QString& column, const QString& table, QStringList& list, bool distinct,
                               const QString& emptyText, const QString& keyColumn) const {
    if (!FZConnection) throw db::DatabaseError(QStringLiteral("Nema veze sa bazom podataka."));
    const QString name = CheckedSqlName(column);
    QString sql;
    if (distinct && keyColumn.isEmpty()) {
        // Pick lists over a large table: the engine folds the duplicates, reading
        // only the column's index. Both engines compare as MySQL's cp1250 columns
        // do, without case ("Beograd" and "BEOGRAD" are one entry); SQLite is
        // given the connection's collation with the same weights.
        const bool sqlite = FZConnection->engine() == db::Engine::SQLite;
        sql = QStringLiteral("SELECT DISTINCT %1%2 FROM %3")
                  .arg(name, sqlite ? QStringLiteral(" COLLATE CP1250_CI") : QString(), CheckedSqlName(table));
    } else {
        sql = QStringLiteral("SELECT %1 FROM %2").arg(name, CheckedSqlName(table));
        if (!keyColumn.isEmpty()) sql += QStringLiteral(" ORDER BY %1").arg(CheckedSqlName(keyColumn));
    }

    QStringList values;
    auto cursor = FZConnection->OpenCursor(sql);
    while (cursor->next()) {
        QString value;
        if (!cursor->isNull(0)) {
            const auto text = cursor->text(0);
            value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        if (value.trimmed().isEmpty()) {
            if (emptyText.isEmpty()) continue;
            value = emptyText;
        }
        values.append(value);
    }
    // Sorted here, not by the engine, so both engines give the same order.
    if (keyColumn.isEmpty()) {
        QCollator collator(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        std::stable_sort(values.begin(), values.end(),
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    }
    QSet<QString> seen;
    if (distinct) seen = QSet<QString>(list.cbegin(), list.cend());
    for (const QString& value : values) {
        if (distinct) {
            if (seen.contains(value)) continue;
            seen.insert(value);
        }
        list.append(value);
    }
}

std::int64_t TCustomDM::GetLastInsertID() const {
    if (!FZConnection) throw db::DatabaseError(QStringLiteral("Nema veze sa bazom podataka."));
    return FZConnection->GetLastInsertID();
}

void TCustomDM::DataModuleCreate() {
    FFieldValidations.clear();
    CreateFieldValidations();
    CreateRelations();
    FValidator = std::make_unique<TValidator>(FFieldValidations);
}

void TCustomDM::SetValidator(std::unique_ptr<TValidator> validator) { FValidator = std::move(validator); }

void TCustomDM::CommonBeforePost(db::TDataSet& dataSet) {
    if (FValidator) FValidator->Validate(dataSet);
}

void TCustomDM::CommonBeforeDelete(db::TDataSet& dataSet) {
    if (!dataSet.Active() || dataSet.IsEmpty() || DeleteConfirmedByConflict(dataSet)) return;
    if (!Confirm(HostText(CMN_DELETE_CONFIRM))) throw EAbort();
}

}  // namespace ovintra::host
