#pragma once

// The general and job pages of the employee detail form as one table: every
// entry with its control, the EmployeeZQ field it shows, its page, the change-
// tracked group that locks it and how it sits in the grid. The form builds its
// layout, its locking groups and its change stamps from this table, in its
// order, which is also the tab order.

#include "platform/Export.h"

#include <span>
#include <variant>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ovintra::widgets {
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
}  // namespace ovintra::widgets

namespace ovintra::hresources {

class THResourcesDetailForm;

enum class TDetailPage { General, Job };

// The change-tracked groups of the general page; a stamp unlocks its group.
enum class TDetailGroup { None, Name, Contact, Bank };
inline constexpr int kDetailGroupCount = 3;

enum class TDetailRole {
    Entry,        // shows its field; locked with its group
    StampButton,  // stamps its group with today and the current user, and unlocks it
    StampDate,    // the group's change date: always locked
    StampUser,    // the name of the group's changing user (its field holds the user's key): always locked
    Button,       // a button of its own
};

namespace detail_mark {
inline constexpr unsigned Required = 1u << 0;    // the label ends in '*'
inline constexpr unsigned NewRow = 1u << 1;      // starts a row of the grid
inline constexpr unsigned LineBefore = 1u << 2;  // a line across the grid comes first
inline constexpr unsigned SameCell = 1u << 3;    // shares the cell of the entry before it (check boxes)
}  // namespace detail_mark

// Where the form keeps the control; the type names the kind of control made for the entry. A plain
// QComboBox is a selector of keys, a plain QLineEdit a read-only text the form fills itself.
using TDetailControl =
    std::variant<widgets::TDBEdit * THResourcesDetailForm::*, widgets::TDBComboBox * THResourcesDetailForm::*,
                 widgets::TDBCheckBox * THResourcesDetailForm::*, QComboBox * THResourcesDetailForm::*,
                 QLineEdit * THResourcesDetailForm::*, QPushButton * THResourcesDetailForm::*>;

using TDetailHandler = void (THResourcesDetailForm::*)();

// The "..." beside an entry.
struct TDetailPicker {
    const char* name = nullptr;
    QPushButton* THResourcesDetailForm::*control = nullptr;
    TDetailHandler click = nullptr;
};

struct TDetailEntry {
    const char* name;  // the control's objectName, as designed
    TDetailControl control;
    const char* column;  // the EmployeeZQ field shown; nullptr for a button
    TDetailPage page;
    TDetailGroup group = TDetailGroup::None;
    TDetailRole role = TDetailRole::Entry;
    // The label (a button's or a check box's caption), only where it differs from the field's display label.
    const char* label = nullptr;
    unsigned marks = 0;
    TDetailPicker picker = {};
    TDetailHandler handler = nullptr;  // a button's click, a selector's choice
    int dropDownCount = 0;             // a selector's visible items
};

OV_EXPORT std::span<const TDetailEntry> DetailFormEntries();

// What a group's hints call its entries, as the object of a sentence ("lične podatke").
OV_EXPORT const char* DetailGroupCaption(TDetailGroup group);

}  // namespace ovintra::hresources
