#pragma once

// A two-column key and value editor: one row per key, the key's caption in the
// read-only left column, its value in the editable right column. A key with a
// pick list edits in a drop-down list of at most 19 visible rows.

#include "platform/Export.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <map>

namespace ovintra::host {

struct TItemProp {
    QStringList PickList;
};

class OV_EXPORT TValueListEditor : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int DropDownRows = 19;

    explicit TValueListEditor(QWidget* parent = nullptr);

    // Adds a key at the end; its caption starts as the key itself.
    void InsertRow(const QString& key, const QString& value = {});
    QStringList Keys() const;
    int RowOf(const QString& key) const;

    QString Values(const QString& key) const;
    void SetValues(const QString& key, const QString& value);
    void SetKeyCaption(const QString& key, const QString& caption);
    QString KeyCaption(const QString& key) const;
    // The key's properties; its pick list may be filled in place.
    TItemProp& ItemProps(const QString& key);
    // Stores the value of an editor still open, as leaving the cell would.
    void CommitEdit();

signals:
    // Enter pressed in the editor, a cell's editor included: the values are to be used.
    // The value being typed is stored first; the key goes no further (a dialog's default
    // button does not see it).
    void SubmitRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The key column as wide as its longest caption, so no caption wraps or is cut.
    void FitKeyColumn();

    std::map<QString, TItemProp> props_;
};

}  // namespace ovintra::host
