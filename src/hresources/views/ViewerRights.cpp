// The list's share of the user's rights: its commands and its columns.

#include "host/ProtectedData.h"
#include "host/RightsLook.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBGrid.h"

#include <QAction>
#include <QLineEdit>

namespace ovintra::hresources {

namespace r = host::rights;

namespace {

QString AddOrDeleteRefusal(const TEmployeeAccess& access) {
    const QString edit = AccessRefusal(access, r::kEmployeesEdit);
    return edit.isEmpty() ? AccessRefusal(access, r::kProtectedEdit) : edit;
}

}  // namespace

void THResourcesViewerForm::ApplyRights() {
    const TEmployeeAccess& access = DM().Access();
    host::ShowRefusal(EmployeeAdd, AddOrDeleteRefusal(access));
    host::ShowRefusal(EmployeeDelete, AddOrDeleteRefusal(access));
    // An import adds employees and writes any of their columns, the protected ones too.
    host::ShowRefusal(ImportCSV, AddOrDeleteRefusal(access));
    host::ShowRefusal(EmployeeEdit, AccessRefusal(access, r::kEmployeesView));
    host::ShowRefusal(TransportZones, AccessRefusal(access, r::kEmployeesEdit));
    host::ShowRefusal(ServiceReport, AccessRefusal(access, r::kEmployeesView));
    host::ShowRefusal(EmployeeOptions, AccessRefusal(access, r::kAdmin));
    host::ShowRefusal(ExportCSV, AccessRefusal(access, r::kEmployeesView));
    host::ShowRefusal(ExportXLSX, AccessRefusal(access, r::kEmployeesView));
    host::ShowRefusal(PrintList, AccessRefusal(access, r::kEmployeesView));
    host::ShowRefusal(findChild<QAction*>(QStringLiteral("EmployeeHistory")), AccessRefusal(access, r::kHistoryView));
    // Putting a deleted employee back writes the whole record, read from the history.
    const QString restore = AddOrDeleteRefusal(access);
    host::ShowRefusal(ActionList->Find(QStringLiteral("DeletedEmployees")),
                      restore.isEmpty() ? AccessRefusal(access, r::kHistoryView) : restore);

    // The protected columns leave the list, so neither the column choice, nor the
    // export nor the printout can bring back what the statement left out.
    if (!access.ProtectedView) {
        std::vector<widgets::TColumn> kept;
        for (const widgets::TColumn& column : DBG->Columns())
            if (!host::IsProtectedEmployeeColumn(column.FieldName)) kept.push_back(column);
        if (kept.size() != DBG->Columns().size()) DBG->SetColumns(std::move(kept));
    }
    QuickSearchEdit->setPlaceholderText(access.ProtectedView
                                            ? QStringLiteral("Brza pretraga: prezime, ime, šifra ili JMBG")
                                            : QStringLiteral("Brza pretraga: prezime, ime ili šifra"));
}

}  // namespace ovintra::hresources
