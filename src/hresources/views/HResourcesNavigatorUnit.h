#pragma once

// The employee search panel: ten keys in the key and value editor; the find
// button turns the filled-in values into the employee query, reloads
// EmployeeZQ with it, sorts the rows and, when the setting asks for it,
// computes every found employee's whole years of service.

#include "host/TCustomNavigatorForm.h"
#include "platform/Export.h"

namespace ovintra::hresources {

class OV_EXPORT THResourcesNavigatorForm : public host::TCustomNavigatorForm {
    Q_OBJECT
    Q_PROPERTY(bool SearchPropsSet MEMBER SearchPropsSet)

public:
    // The query of every search; the WHERE clause follows it.
    // The employee SELECT and FROM for the user's access; a search adds its WHERE.
    static QString EmployeeSelect();
    static const QString EmployeeSort;

    explicit THResourcesNavigatorForm(QWidget* parent = nullptr);
    ~THResourcesNavigatorForm() override;

    // True once the keys' captions and pick lists are filled.
    bool SearchPropsSet = false;

    void SetSearchProps() override;
    // Every typed value travels as a bound parameter.
    host::TSearchQuery ParseSQL() override;
    void FindButtonClick() override;

    // The navigator's last search, run again when the quick search is cleared;
    // empty before the first search.
    static const host::TSearchQuery& LastSearch();
};

// Reloads EmployeeZQ with the query: sorted, and with whole years of service when
// the setting asks for them. The list repaints once.
OV_EXPORT void LoadEmployees(const host::TSearchQuery& query);
// Employees whose last name, first name, code or identity number starts with the
// text, compared as the navigator's keys compare.
OV_EXPORT host::TSearchQuery QuickSearchQuery(const QString& text);

}  // namespace ovintra::hresources
