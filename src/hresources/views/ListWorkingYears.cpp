#include "hresources/views/ListWorkingYears.h"

#include "host/Clock.h"
#include "host/FieldTests.h"
#include "host/TValidator.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TZConnection.h"
#include "platform/rtl/DateUtils.h"

#include <QSet>

#include <memory>

namespace ovintra::hresources {

namespace {

// Employees whose value of the column another employee holds too. The
// grouping compares as the column's "=" does on each engine (case and
// trailing blanks on MySQL), the same comparison as the per-row check.
QSet<qint64> SharedValueOwners(db::TZConnection& connection, const QString& column) {
    // Most often no value is shared; the grouping alone tells so several times
    // faster on MySQL than the grouping joined back to the rows.
    const QString anyShared =
        QStringLiteral("SELECT 1 FROM employee WHERE %1 IS NOT NULL GROUP BY %1 HAVING COUNT(*) > 1 LIMIT 1").arg(column);
    if (!connection.OpenCursor(anyShared)->next()) return {};
    const QString sql = QStringLiteral(
                            "SELECT e.employeeid FROM employee AS e JOIN (SELECT %1 FROM employee WHERE %1 IS NOT NULL "
                            "GROUP BY %1 HAVING COUNT(*) > 1) AS d ON e.%1 = d.%1")
                            .arg(column);
    QSet<qint64> owners;
    auto cursor = connection.OpenCursor(sql);
    while (cursor->next()) owners.insert(cursor->int64(0));
    return owners;
}

// Puts a validator whose uniqueness rules answer from the sets in place for the
// pass, and the data module's own rules back afterwards, however the pass ends.
class TPassValidator {
public:
    TPassValidator(THResourcesDM& dm, const QSet<qint64>& sharedCodes, const QSet<qint64>& sharedPids)
        : dm_(dm), original_(dm.Validator() ? dm.Validator()->Validations() : host::TFieldValidations{}) {
        if (!dm.Validator()) return;
        host::TFieldValidations rules = original_;
        for (host::TFieldValidation& rule : rules) {
            const QSet<qint64>* shared = rule.Field == dm.EmployeeZQcode                    ? &sharedCodes
                                         : rule.Field == dm.EmployeeZQpersonalidentificator ? &sharedPids
                                                                                            : nullptr;
            if (!shared || !rule.Test) continue;
            rule.Test = [&dm, shared, test = rule.Test](db::TField& field) {
                // Only a value as read answers from the set; anything else asks the table.
                const bool unchanged = !field.DataSet()->FieldAssigned(field) || field.Value() == field.OldValue();
                const QVariant id = dm.EmployeeZQemployeeid->Value();
                if (!unchanged || host::IsNullValue(id)) return test(field);
                return host::TestZeroLength(field) && !shared->contains(id.toLongLong());
            };
        }
        dm.SetValidator(std::make_unique<host::TValidator>(std::move(rules)));
        swapped_ = true;
    }
    ~TPassValidator() {
        if (swapped_) dm_.SetValidator(std::make_unique<host::TValidator>(std::move(original_)));
    }
    TPassValidator(const TPassValidator&) = delete;
    TPassValidator& operator=(const TPassValidator&) = delete;

private:
    THResourcesDM& dm_;
    host::TFieldValidations original_;
    bool swapped_ = false;
};

}  // namespace

void CalculateListWorkingYears(THResourcesDM& dm) {
    db::TZQuery& employees = *dm.EmployeeZQ;
    if (!employees.Active() || employees.IsEmpty()) return;
    db::TZConnection& connection = *employees.Connection();
    const QSet<qint64> sharedCodes = SharedValueOwners(connection, QStringLiteral("code"));
    const QSet<qint64> sharedPids = SharedValueOwners(connection, QStringLiteral("personalidentificator"));
    const TPassValidator validator(dm, sharedCodes, sharedPids);

    // One moment for the whole pass: reading the clock is a local-time conversion,
    // a large part of the pass when done for every row.
    const rtl::TDateTime now = rtl::DateTimeFromQDateTime(host::Now());
    employees.First();
    while (!employees.Eof()) {
        employees.Edit();
        dm.EmployeeZQWorkingYears->SetAsLargeInt(
            dm.CalculateWorkingYears(static_cast<int>(dm.EmployeeZQemployeeid->AsLargeInt()), now));
        try {
            employees.Post();
        } catch (...) {
            // The refused row goes back to what the query gave, so the list is not
            // left editing a row the user never touched.
            employees.Cancel();
            throw;
        }
        employees.Next();
    }
    employees.First();
}

}  // namespace ovintra::hresources
