/*
 * Holds the fixed, ordered field names of the employee list as one shared list that callers read
 * by reference.
 */
#include "hresources/views/ListColumns.h"

namespace ovintra::hresources {

const QStringList& EmployeeListColumns() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order callers get. The last name comes from the header's
    // constant, so a change there carries through to this list.
    static const QStringList columns = {QStringLiteral("lastname"),
                                        QStringLiteral("firstname"),
                                        QStringLiteral("code"),
                                        QStringLiteral("personalidentificator"),
                                        QStringLiteral("description"),
                                        QStringLiteral("address"),
                                        QStringLiteral("city"),
                                        QStringLiteral("phone"),
                                        QStringLiteral("account"),
                                        QStringLiteral("contracttype"),
                                        QStringLiteral("vocation"),
                                        QStringLiteral("organizationunit"),
                                        QStringLiteral("suborganizationunit"),
                                        QLatin1String(kWorkingYearsColumn)};
    return columns;
}

}  // namespace ovintra::hresources
