#include "hresources/detail/DetailHistoryPage.h"

#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/views/EmployeeHistoryView.h"

namespace ovintra::hresources {

TEmployeeHistoryView* AddHistoryPage(THResourcesDetailForm& form) {
    auto* page = new TEmployeeHistoryView;
    page->setObjectName(QStringLiteral("HistoryTS"));
    // The form's row, asked when the page shows: a new employee has its key once applied.
    page->SetEmployee(CurrentHistoryEmployee);
    form.PageControl->addTab(page, QStringLiteral("Istorija izmena"));
    return page;
}

}  // namespace ovintra::hresources
