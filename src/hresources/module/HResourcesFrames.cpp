#include "hresources/module/HResourcesFrames.h"

#include "host/MessageBoxes.h"
#include "hresources/detail/HResourcesDetailUnit.h"

namespace ovintra::hresources {

namespace {

void NotAvailable(const QString& what) {
    host::ShowInformation(QStringLiteral("%1 još nije dostupan u ovoj verziji modula.").arg(what));
}

}  // namespace

host::TCustomViewerForm* CreateViewerFrame() { return new host::TCustomViewerForm(); }

host::TCustomNavigatorForm* CreateNavigatorFrame() { return new host::TCustomNavigatorForm(); }

bool PickEmployee() {
    NotAvailable(QStringLiteral("Izbor zaposlenog"));
    return false;
}

bool PickEmployee(host::TEmployeeDesc&) { return PickEmployee(); }

bool PickEmployees(host::TEmployeeDescArr&) { return PickEmployee(); }

void ShowEmployeeDetail() { ShowHResourcesDetailForm(); }

}  // namespace ovintra::hresources
