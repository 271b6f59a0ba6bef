/*
 * Holds the fixed lists of protected employee columns and tables, and answers whether a column is
 * among them. The groups are the single source for columns: the flat list is joined from them, and
 * the column check searches that list.
 */
#include "host/ProtectedData.h"

namespace ovintra::host {

const std::vector<TProtectedGroup>& ProtectedEmployeeGroups() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<TProtectedGroup> groups = {
        {QStringLiteral("lični podaci"),
         {QStringLiteral("personalidentificator"), QStringLiteral("regcode"), QStringLiteral("regcodeissuer"),
          QStringLiteral("birthdate"), QStringLiteral("birthplace")}},
        {QStringLiteral("kontakt"),
         {QStringLiteral("address"), QStringLiteral("zip"), QStringLiteral("city"), QStringLiteral("phone"),
          QStringLiteral("email"), QStringLiteral("contactperson"), QStringLiteral("contactrelationship"),
          QStringLiteral("contactphone")}},
        {QStringLiteral("banka"),
         {QStringLiteral("account"), QStringLiteral("bankname"), QStringLiteral("paymentcode"),
          QStringLiteral("voluntarypensionbankaccount"), QStringLiteral("voluntarypensionname"),
          QStringLiteral("voluntarypensionpaymentcode")}},
        {QStringLiteral("zarada"),
         {QStringLiteral("arrangedsalaryvalue"), QStringLiteral("arrangedpaymentvalue"), QStringLiteral("coefficient"),
          QStringLiteral("netcoefficient"), QStringLiteral("averagesalaryvalue")}},
    };
    return groups;
}

const QStringList& ProtectedEmployeeColumns() {
    // Joined once from the groups, so a column added to a group is protected here too without a
    // second entry.
    static const QStringList columns = [] {
        QStringList all;
        for (const TProtectedGroup& group : ProtectedEmployeeGroups()) all += group.columns;
        return all;
    }();
    return columns;
}

bool IsProtectedEmployeeColumn(const QString& column) {
    // The whole name has to match, apart from case: "BirthDate" is found, "employee.birthdate" is
    // not.
    return ProtectedEmployeeColumns().contains(column, Qt::CaseInsensitive);
}

const QStringList& ProtectedEmployeeTables() {
    // These tables are protected as a whole, so their columns do not appear in the groups and the
    // column check does not know them.
    static const QStringList tables = {QStringLiteral("employeepreviousaveragevalue")};
    return tables;
}

}  // namespace ovintra::host
