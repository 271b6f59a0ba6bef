#pragma once

// The personal data the law protects, as the host's tables hold it. Only users
// with the right protected.view read it and only protected.edit changes it; the
// database accounts of the other users get no privilege on it (ovintra-admin user).
// Exports and anonymisation of a person use the same lists.

#include "platform/Export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::host {

struct TProtectedGroup {
    QString name;  // the group as a clerk knows it ("lični podaci", ...)
    QStringList columns;
};

// The groups of protected columns of the table employee: identity, contact, bank, pay.
OV_EXPORT const std::vector<TProtectedGroup>& ProtectedEmployeeGroups();
// Every protected column of employee, the groups' in their order.
OV_EXPORT const QStringList& ProtectedEmployeeColumns();
// Case-insensitive.
OV_EXPORT bool IsProtectedEmployeeColumn(const QString& column);

// Tables whose rows are all protected data of an employee: the previous average
// earnings. The photo is a row of binarydata (ProtectedPhoto*).
OV_EXPORT const QStringList& ProtectedEmployeeTables();
inline constexpr const char* kProtectedPhotoTable = "binarydata";
inline constexpr const char* kProtectedPhotoOwner = "employee";  // binarydata.externaltable
inline constexpr const char* kProtectedPhotoType = "im";         // binarydata.datatype

}  // namespace ovintra::host
