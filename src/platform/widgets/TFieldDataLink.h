#pragma once

// The binding of one control to one field of a data source's dataset, shared by
// every data-aware control: it finds the field, tells the control when to show
// the field again, puts the dataset into edit when the user changes the value
// and writes the control's value into the field.

#include "platform/Export.h"
#include "platform/db/TDataSource.h"
#include "platform/widgets/ControlErrors.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

namespace ovintra::widgets {

// The longest text an entry may take for a field: its width, or 0 (no limit)
// when the field is not text or a set-text hook translates what is typed.
OV_EXPORT int EntryMaxLength(const db::TField* field);

class OV_EXPORT TFieldDataLink : public QObject {
    Q_OBJECT

public:
    explicit TFieldDataLink(QWidget* control);
    ~TFieldDataLink() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);

    db::TDataSet* DataSet() const;
    // Null while the dataset is closed or has no field of that name.
    db::TField* Field() const;
    bool Active() const;
    // The dataset is in edit or insert.
    bool Editing() const;
    // A value could be written: the field exists and neither it nor the dataset is read-only.
    bool CanModify() const;
    int MaxLength() const { return EntryMaxLength(Field()); }

    // Puts the dataset into edit if it is browsing. A refusal is reported; false then.
    bool Edit();
    // The user changed the control's value; the field's value from before the
    // change is kept, to be put back if the change is finally refused.
    void Modified();
    bool IsModified() const { return modified_; }
    // Forgets the user's change and shows the field's value again.
    void Reset();

    enum class Commit {
        // While typing: the field follows the text where it can; failures are kept
        // quiet and the change stays pending.
        Quiet,
        // On leaving the control or confirming: a refusal is reported and the field
        // gets back its value from before the change, the control keeping the
        // user's text; on success the control shows the field as its hooks present it.
        Final,
    };
    // Writes a pending change through OnUpdateData; true when nothing is pending any more.
    bool UpdateRecord(Commit mode = Commit::Final);

    // Shows the field's value (Field() may be null: show nothing).
    std::function<void()> OnDataChange;
    // Writes the control's value into Field(); may throw.
    std::function<void()> OnUpdateData;
    // The dataset opened, closed or changed between browsing and editing.
    std::function<void()> OnStateChange;
    // Where failures go; empty for the application-wide display.
    TControlErrorHandler OnError;

    void Report(const std::exception& error) const;

private:
    void Connect();
    void Disconnect();
    void ShowField();
    void PutBackOriginal();
    // Run by the dataset before a post: writes the pending text or throws its refusal.
    void WritePendingBeforePost();
    void DataChanged(db::TField* field);
    void StateChanged();

    QWidget* control_;
    QPointer<db::TDataSource> source_;
    QString fieldName_;
    std::vector<QMetaObject::Connection> connections_;
    bool modified_ = false;
    // Our own write is under way: the field's change notice must not overwrite the control.
    bool writing_ = false;
    bool wasEditing_ = false;
    QVariant original_;
};

}  // namespace ovintra::widgets
