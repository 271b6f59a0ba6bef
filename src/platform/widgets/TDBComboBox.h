#pragma once

// An editable combo box bound to a field: the user types a text or picks one
// from Items (a drop-down as wide as its widest item); the text goes to the
// field through its set-text conversion.

#include "platform/Export.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QStringList>

namespace ovintra::widgets {

class OV_EXPORT TDBComboBox : public TComboBox {
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* parent = nullptr);

    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_->SetDataSource(source); }
    const QString& DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& name) { link_->SetFieldName(name); }
    db::TField* Field() const { return link_->Field(); }
    TFieldDataLink& DataLink() const { return *link_; }

    // The pick list; changing it keeps the shown text.
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    void ClearItems();
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // Locked: read-only on the button colour; unlocked: editable on white.
    void SetLocked(bool locked);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ShowField();
    void UpdateData();
    void UpdateState();
    void TextEdited();
    void Picked(const QString& text);
    bool Writable() const;

    TFieldDataLink* link_;
    bool readOnly_ = false;
};

}  // namespace ovintra::widgets
