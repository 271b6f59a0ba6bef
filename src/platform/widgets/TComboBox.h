#pragma once

// A combo box whose drop-down list is as wide as its widest item: a pick list
// never shows an item cut, however narrow the box.

#include "platform/Export.h"

#include <QComboBox>

namespace ovintra::widgets {

class OV_EXPORT TComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
};

}  // namespace ovintra::widgets
