#pragma once

// Typed fields of a dataset. A field reads and writes the current row of its
// dataset (or, while a view asks for another row, that row); writing needs the
// dataset in edit or insert. Values are checked here, before they reach the
// database: a refused value raises ValidationError naming the field's label and
// leaves the row as it was.

#include "platform/Export.h"
#include "platform/db/DatabaseError.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace ovintra::db {

class TDataSet;

enum class TFieldType { ftString, ftSmallint, ftInteger, ftLargeint, ftFloat, ftDate, ftBoolean, ftBlob };

class OV_EXPORT TField {
public:
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    TFieldType DataType() const { return type_; }
    // Position among the dataset's fields.
    int Index() const { return index_; }

    // The result column the field is bound to.
    const QString& FieldName() const { return fieldName_; }
    // The object name, dataset name followed by the field name ("EmployeeZQlastname").
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // Shown as the column title and named in error messages; defaults to FieldName.
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const QString& label) { displayLabel_ = label; }

    // Width of a text field in characters, 0 for no limit; 0 for other kinds.
    int Size() const { return size_; }
    bool Required() const { return required_; }
    void SetRequired(bool value) { required_ = value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // A calculated field is never written to the database; it need not have a column.
    bool Calculated() const { return calculated_; }
    void SetCalculated(bool value) { calculated_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    // Width in characters a grid gives the column, 0 for its default.
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int value) { displayWidth_ = value; }
    // Number pattern of float fields ("0.##", "0.00", "#,##0.00"); date pattern of
    // date fields (Qt's "dd.MM.yyyy" notation). Empty for the default.
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { displayFormat_ = format; }

    bool IsNull() const;
    void Clear();

    QString AsString() const;
    void SetAsString(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    QDate AsDate() const;
    void SetAsDate(const QDate& value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    // Null as an invalid QVariant; otherwise qint64, double, QDate, QString, bool or
    // QByteArray by kind.
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value as loaded or last posted, before the pending edit.
    QVariant OldValue() const;

    // The text shown in grids and labels, through OnGetText(displayText = true).
    QString DisplayText() const;
    // The text an editor shows, through OnGetText(displayText = false).
    QString Text() const;
    // Sets the value from an editor's text, through OnSetText when assigned.
    void SetText(const QString& text);

    std::function<void(TField& sender, QString& text, bool displayText)> OnGetText;
    std::function<void(TField& sender, const QString& text)> OnSetText;
    // After every write of the field's value.
    std::function<void(TField& sender)> OnChange;

    // The kind's own conversions, used by the dataset for any row.
    // Turns a value of any type into the field's canonical one; refuses with ValidationError.
    virtual QVariant Normalize(const QVariant& value) const = 0;
    // Text of a non-null canonical value.
    virtual QString FormatValue(const QVariant& value, bool displayText) const;
    // Value of an entered text; empty text gives null.
    virtual QVariant ParseText(const QString& text) const;

protected:
    TField(TDataSet* dataSet, TFieldType type, const QString& fieldName, int size);
    // A ValidationError naming the label.
    [[noreturn]] void Refuse(const QString& reason) const;

private:
    friend class TDataSet;
    TDataSet* dataSet_;
    TFieldType type_;
    int index_ = 0;
    QString fieldName_;
    QString name_;
    QString displayLabel_;
    int size_ = 0;
    bool required_ = false;
    bool readOnly_ = false;
    bool calculated_ = false;
    bool visible_ = true;
    int displayWidth_ = 0;
    QString displayFormat_;
};

class OV_EXPORT TStringField : public TField {
public:
    TStringField(TDataSet* dataSet, const QString& fieldName, int size = 20);
    // Refuses text longer than Size and characters outside code page 1250.
    QVariant Normalize(const QVariant& value) const override;
};

// The integer kinds differ only in their range.
class OV_EXPORT TIntegerFieldBase : public TField {
public:
    QVariant Normalize(const QVariant& value) const override;
    QVariant ParseText(const QString& text) const override;

protected:
    TIntegerFieldBase(TDataSet* dataSet, TFieldType type, const QString& fieldName, std::int64_t min, std::int64_t max);

private:
    std::int64_t min_;
    std::int64_t max_;
};

class OV_EXPORT TLargeintField : public TIntegerFieldBase {
public:
    TLargeintField(TDataSet* dataSet, const QString& fieldName);
};

class OV_EXPORT TIntegerField : public TIntegerFieldBase {
public:
    TIntegerField(TDataSet* dataSet, const QString& fieldName);
};

class OV_EXPORT TSmallintField : public TIntegerFieldBase {
public:
    TSmallintField(TDataSet* dataSet, const QString& fieldName);
};

class OV_EXPORT TFloatField : public TField {
public:
    TFloatField(TDataSet* dataSet, const QString& fieldName);
    QVariant Normalize(const QVariant& value) const override;
    QString FormatValue(const QVariant& value, bool displayText) const override;
    QVariant ParseText(const QString& text) const override;
};

class OV_EXPORT TDateField : public TField {
public:
    TDateField(TDataSet* dataSet, const QString& fieldName);
    QVariant Normalize(const QVariant& value) const override;
    QString FormatValue(const QVariant& value, bool displayText) const override;
    // Accepts d.M.yyyy (with or without a final dot) and yyyy-MM-dd; years 1 to 9999.
    QVariant ParseText(const QString& text) const override;

private:
    void CheckRange(const QDate& date) const;
};

// Stored as the letters Y and N.
class OV_EXPORT TBooleanField : public TField {
public:
    TBooleanField(TDataSet* dataSet, const QString& fieldName);
    QVariant Normalize(const QVariant& value) const override;
    QString FormatValue(const QVariant& value, bool displayText) const override;
    QVariant ParseText(const QString& text) const override;
};

class OV_EXPORT TBlobField : public TField {
public:
    TBlobField(TDataSet* dataSet, const QString& fieldName);
    QVariant Normalize(const QVariant& value) const override;
    QString FormatValue(const QVariant& value, bool displayText) const override;
};

}  // namespace ovintra::db
