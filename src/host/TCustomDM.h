#pragma once

// The base data module: owns its query datasets, hands them the host's
// connection, builds the validation rules once and applies them before posts.
//
// A subclass makes its datasets with CreateQuery in its constructor and then
// calls DataModuleCreate, which runs the virtual CreateFieldValidations.

#include "host/TPickLists.h"
#include "host/TValidator.h"
#include "platform/Export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace ovintra::db {
class TDataSet;
class TZConnection;
class TZQuery;
}  // namespace ovintra::db

namespace ovintra::host {

class OV_EXPORT TCustomDM : public QObject {
    Q_OBJECT

public:
    explicit TCustomDM(QObject* parent = nullptr);
    ~TCustomDM() override;

    // The host's connection; the data module does not own it.
    db::TZConnection* ZConnection() const { return FZConnection; }
    // Gives the connection to the data module and every one of its datasets.
    void SetZConnection(db::TZConnection* connection);

    // A dataset owned by the data module, on its connection.
    db::TZQuery& CreateQuery(const QString& name);
    const std::vector<db::TZQuery*>& DataSets() const { return FDataSetList; }

    // Appends to `list` the values of `column` in `table`, keeping what the list
    // holds. With a key column the values come in ascending key order, otherwise
    // in ascending order of the values. With `distinct` each value comes once
    // (values already in the list are not added again). A NULL or blank value
    // is added as `emptyText`, or left out when that is empty.
    // Distinct lists without a key column are pick lists over a large table: they
    // are read once and kept until RefreshPickLists (see TPickLists), folded as
    // the cp1250 collation folds case ("Beograd" and "BEOGRAD" are one entry).
    void GetFieldValues(const QString& column, const QString& table, QStringList& list, bool distinct,
                        const QString& emptyText, const QString& keyColumn) const;
    // Forgets the kept pick lists of `table` (all of them when empty): the next
    // GetFieldValues reads them again, with what other clerks stored since.
    void RefreshPickLists(const QString& table = QString());
    std::int64_t GetLastInsertID() const;

    // The data module's creation step: builds the rules and the validator.
    virtual void DataModuleCreate();
    // Applies the validator to the dataset about to post; a refused post raises
    // ERecordInvalid (a ValidationError listing every problem) and the row stays in
    // edit. Warnings alone are asked, or answered by the warning answer when set.
    void CommonBeforePost(db::TDataSet& dataSet);
    // How warnings are answered without asking (a batch that must not stop for each
    // row); empty, the default, asks the user.
    void SetWarningAnswer(TWarningAnswer answer) { FWarningAnswer = std::move(answer); }
    // Asks whether to delete the current row; No aborts the delete silently.
    void CommonBeforeDelete(db::TDataSet& dataSet);

    TFieldValidations& FieldValidations() { return FFieldValidations; }
    const TValidator* Validator() const { return FValidator.get(); }
    void SetValidator(std::unique_ptr<TValidator> validator);

protected:
    // Fills FieldValidations(); the base has no rules.
    virtual void CreateFieldValidations() {}
    virtual void CreateRelations() {}

private:
    db::TZConnection* FZConnection = nullptr;
    std::vector<std::unique_ptr<db::TZQuery>> FDataSets;
    std::vector<db::TZQuery*> FDataSetList;
    TFieldValidations FFieldValidations;
    std::unique_ptr<TValidator> FValidator;
    TWarningAnswer FWarningAnswer;
    mutable TPickLists FPickLists;
};

}  // namespace ovintra::host
