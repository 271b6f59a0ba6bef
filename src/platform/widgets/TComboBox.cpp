#include "platform/widgets/TComboBox.h"

#include "platform/widgets/TextFit.h"

namespace ovintra::widgets {

void TComboBox::showPopup() {
    // The items may have changed since the list last showed.
    FitPopupToItems(*this);
    QComboBox::showPopup();
}

}  // namespace ovintra::widgets
