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
    static const QString EmployeeSelect;
    static const QString EmployeeSort;

    explicit THResourcesNavigatorForm(QWidget* parent = nullptr);
    ~THResourcesNavigatorForm() override;

    // True once the keys' captions and pick lists are filled.
    bool SearchPropsSet = false;

    void SetSearchProps() override;
    // Every typed value travels as a bound parameter.
    host::TSearchQuery ParseSQL() override;
    void FindButtonClick() override;
};

}  // namespace ovintra::hresources
