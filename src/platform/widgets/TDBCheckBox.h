#pragma once

// A check box bound to a field. On a Boolean field it reads and writes
// AsBoolean; on a text field it compares with and writes ValueChecked and
// ValueUnchecked (Y and N unless set).

#include "platform/Export.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QCheckBox>

namespace ovintra::widgets {

class OV_EXPORT TDBCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TDBCheckBox(QWidget* parent = nullptr);

    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_->SetDataSource(source); }
    const QString& DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& name) { link_->SetFieldName(name); }
    db::TField* Field() const { return link_->Field(); }
    TFieldDataLink& DataLink() const { return *link_; }

    const QString& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const QString& value);
    const QString& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const QString& value);

    // Read-only: the box shows the field but the user cannot toggle it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // Locked: disabled; unlocked: enabled.
    void SetLocked(bool locked) { setEnabled(!locked); }

protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ShowField();
    void UpdateData();
    void Toggled();
    bool Writable() const;

    TFieldDataLink* link_;
    QString valueChecked_ = QStringLiteral("Y");
    QString valueUnchecked_ = QStringLiteral("N");
    bool readOnly_ = false;
};

}  // namespace ovintra::widgets
