#pragma once

// A one-line entry bound to a field: shows the field's editor text, puts the
// dataset into edit when the user types and writes the text through the
// field's set-text conversion.

#include "platform/Export.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QLineEdit>

namespace ovintra::widgets {

class OV_EXPORT TDBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDBEdit(QWidget* parent = nullptr);

    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_->SetDataSource(source); }
    const QString& DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& name) { link_->SetFieldName(name); }
    db::TField* Field() const { return link_->Field(); }
    TFieldDataLink& DataLink() const { return *link_; }

    // Read-only by the form's choice; the entry is also read-only while the field cannot be written.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // Locked: read-only on the button colour; unlocked: editable on white.
    void SetLocked(bool locked);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowField();
    void UpdateData();
    void UpdateState();
    void TextEdited();

    TFieldDataLink* link_;
    bool readOnly_ = false;
};

}  // namespace ovintra::widgets
