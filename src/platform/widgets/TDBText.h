/*
 * Holds no binding state of its own: the data source and field name live in the link, which calls
 * back into ShowField.
 */
#pragma once

// A label that shows a field's display text.

#include "platform/Export.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QLabel>

namespace ovintra::widgets {

class OV_EXPORT TDBText : public QLabel {
    Q_OBJECT

public:
    explicit TDBText(QWidget* parent = nullptr);

    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_->SetDataSource(source); }
    const QString& DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& name) { link_->SetFieldName(name); }
    db::TField* Field() const { return link_->Field(); }

private:
    void ShowField();

    // Child of this label through its QObject parent, so Qt deletes it with the label.
    TFieldDataLink* link_;
};

}  // namespace ovintra::widgets
