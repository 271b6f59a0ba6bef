/*
 * Walks the entry table and, where the user may not change an entry, locks or refuses its control
 * and its picker and gives the reason. The photo, identity and history controls are not in the
 * table and follow one by one. For table entries it adds locks and lifts none, so it has to run
 * after the controls are made and again after a group is unlocked.
 */
#include "hresources/detail/DetailFormRights.h"

#include "host/ProtectedData.h"
#include "host/RightsLook.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "platform/widgets/TDBCheckBox.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <type_traits>
#include <variant>

namespace ovintra::hresources {

namespace r = host::rights;

// A column decides by itself; the group counts just for stamp buttons, which show no column. The
// stamps of Contact and Bank are protected, the one of Name is not.
bool IsProtectedEntry(const TDetailEntry& entry) {
    if (entry.column) return host::IsProtectedEmployeeColumn(QLatin1String(entry.column));
    return entry.role == TDetailRole::StampButton &&
           (entry.group == TDetailGroup::Contact || entry.group == TDetailGroup::Bank);
}

namespace {

// Why the entry stays locked for this user; empty when it may be changed.
QString EntryRefusal(const TEmployeeAccess& access, const TDetailEntry& entry) {
    if (entry.role == TDetailRole::Button) return {};  // shows, changes nothing
    if (!IsProtectedEntry(entry)) return AccessRefusal(access, r::kEmployeesEdit);
    // The right to see is tested before the right to change, so a masked entry is refused for not
    // being visible, whatever the user may edit.
    if (!access.ProtectedView) return AccessRefusal(access, r::kProtectedView);
    return AccessRefusal(access, r::kProtectedEdit);
}

// Qt shows a placeholder just while the text is empty, so the mask stands where no value was
// given. A combo box that is not editable has no line edit and gets none.
template <class Edit>
void LockEntry(Edit* edit, const QString& refusal, bool masked) {
    edit->SetLocked(true);
    edit->setToolTip(refusal);
    if (!masked) return;
    QLineEdit* line = nullptr;
    if constexpr (std::is_same_v<Edit, widgets::TDBEdit>)
        line = edit;
    else
        line = edit->lineEdit();
    if (line) line->setPlaceholderText(QString::fromUtf8(kMaskedText));
}

}  // namespace

void ApplyDetailFormRights(THResourcesDetailForm& form) {
    const TEmployeeAccess& access = DM().Access();
    for (const TDetailEntry& entry : DetailFormEntries()) {
        // The form locks these two for every user, so the rights have nothing to add.
        if (entry.role == TDetailRole::StampDate || entry.role == TDetailRole::StampUser) continue;
        const QString refusal = EntryRefusal(access, entry);
        if (refusal.isEmpty()) continue;
        const bool masked = IsProtectedEntry(entry) && !access.ProtectedView;
        // The type of the member pointer picks the treatment: bound edits and combo boxes are
        // locked and perhaps masked, a plain text is left alone, and check boxes, selectors and
        // buttons go through ShowRefusal.
        std::visit(
            [&](auto member) {
                auto* control = form.*member;
                using Control = std::remove_pointer_t<decltype(control)>;
                if constexpr (std::is_same_v<Control, widgets::TDBEdit> ||
                              std::is_same_v<Control, widgets::TDBComboBox>)
                    LockEntry(control, refusal, masked);
                else if constexpr (std::is_same_v<Control, QLineEdit>)
                    return;
                else
                    host::ShowRefusal(control, refusal);
            },
            entry.control);
        if (entry.picker.control) host::ShowRefusal(form.*entry.picker.control, refusal);
    }

    host::ShowRefusal(form.LoadButton, AccessRefusal(access, r::kProtectedEdit));
    host::ShowRefusal(form.ClearButton, AccessRefusal(access, r::kProtectedEdit));
    if (!access.ProtectedView) form.Image->setText(QString::fromUtf8(kMaskedText));
    for (QPushButton* identity : {form.PasswordButton, form.IDCardBtn, form.RemoveIDCardBtn})
        host::ShowRefusal(identity, AccessRefusal(access, r::kIdentityEdit));
    // The change history's page: closed, its tab saying why.
    if (auto* history = form.findChild<QWidget*>(QStringLiteral("HistoryTS"))) {
        // indexOf gives -1 for a widget that is no tab of PageControl.
        const int tab = form.PageControl->indexOf(history);
        const QString refusal = AccessRefusal(access, r::kHistoryView);
        if (tab >= 0 && !refusal.isEmpty()) {
            form.PageControl->setTabEnabled(tab, false);
            form.PageControl->setTabToolTip(tab, refusal);
        }
    }
}

}  // namespace ovintra::hresources
