#pragma once

// Named parameters of a query (":name" in its text). Values always travel bound.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace ovintra::db {

class OV_EXPORT TParam {
public:
    explicit TParam(QString name) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }

    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& value) { value_ = value; }
    bool IsNull() const { return value_.isNull(); }
    void Clear() { value_ = QVariant(); }

    int AsInteger() const { return value_.toInt(); }
    void SetAsInteger(int value) { value_ = static_cast<qlonglong>(value); }
    std::int64_t AsLargeInt() const { return value_.toLongLong(); }
    void SetAsLargeInt(std::int64_t value) { value_ = static_cast<qlonglong>(value); }
    QString AsString() const { return value_.toString(); }
    void SetAsString(const QString& value) { value_ = value; }
    double AsFloat() const { return value_.toDouble(); }
    void SetAsFloat(double value) { value_ = value; }
    QDate AsDate() const { return value_.toDate(); }
    void SetAsDate(const QDate& value) { value_ = value; }
    // Booleans bind as the letters Y and N, as the tables store them.
    void SetAsBoolean(bool value) { value_ = value ? QStringLiteral("Y") : QStringLiteral("N"); }

private:
    QString name_;
    QVariant value_;
};

class OV_EXPORT TParams {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TParam& Items(int index) { return items_.at(static_cast<std::size_t>(index)); }
    const TParam& Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    // Case-insensitive; ParamByName raises DataSetError for an unknown name.
    TParam* FindParam(const QString& name);
    TParam& ParamByName(const QString& name);
    // Takes the names of a statement text, in order of first use; values of names
    // that stay are kept.
    void ParseNames(const QString& sql);
    // In the form the connection binds.
    Params Bound() const;

private:
    std::vector<TParam> items_;
};

}  // namespace ovintra::db
