/*
 * Converts between what callers or users supply and the one QVariant type each field kind stores.
 * A write goes through SetValue, where Normalize converts the value or refuses it with a
 * ValidationError before the dataset sees it; typed text passes through ParseText first, which
 * also decides when text means null. Reads take the value from the dataset, and the As getters
 * convert it by type_. FormatValue makes the text, either for display or in a form ParseText can
 * read back.
 */
#include "platform/db/TField.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TextChecks.h"
#include "platform/rtl/NumberFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ovintra::db {

namespace {

const QString DefaultDateFormat = QStringLiteral("dd.MM.yyyy");

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray; }

// An empty text is a value here, not null; turning typed empty text into null is ParseText's task.
bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr; }

// Text a user typed, read with the separators the user interface shows ("12,5" and
// "12.5" both mean twelve and a half; see TryStrToDisplayFloat for grouping).
bool parseDouble(const QString& text, double& out) {
    // A result that is not finite counts as unreadable, so callers refuse it like any other bad
    // text.
    return rtl::TryStrToDisplayFloat(text, out) && std::isfinite(out);
}

bool parseInt(const QString& text, qlonglong& out) {
    // std::int64_t and qlonglong can be different types of the same width (long and long long on
    // 64-bit Linux), so out cannot be passed on directly.
    std::int64_t n = 0;
    if (!rtl::TryStrToInt64(text, n)) return false;
    out = n;
    return true;
}

}  // namespace

// --- TField ---------------------------------------------------------------

TField::TField(TDataSet* dataSet, TFieldType type, const QString& fieldName, int size)
    : dataSet_(dataSet), type_(type), fieldName_(fieldName), size_(size) {
    // Joined once, here: renaming the dataset later leaves the field's name as it was.
    if (dataSet_) name_ = dataSet_->Name() + fieldName;
}

TField::~TField() = default;

void TField::Refuse(const QString& reason) const {
    // Does not return: switch cases and functions that end in a call to it rely on that. The
    // two-argument arg fills both places in one pass, so a "%2" inside the label stays as it is.
    throw ValidationError(QStringLiteral("Polje '%1': %2").arg(DisplayLabel(), reason));
}

bool TField::IsNull() const { return isNullValue(Value()); }
void TField::Clear() { dataSet_->SetFieldValue(*this, QVariant()); }

// Without a dataset the field reads as null, so the getters give their null results: 0, false, an
// empty text or an invalid date.
QVariant TField::Value() const { return dataSet_ ? dataSet_->FieldValue(*this) : QVariant(); }
QVariant TField::OldValue() const { return dataSet_ ? dataSet_->FieldOldValue(*this) : QVariant(); }

void TField::SetValue(const QVariant& value) {
    // Null must skip Normalize: a text field would turn it into an empty text, and a date or
    // number field would refuse it.
    dataSet_->SetFieldValue(*this, isNullValue(value) ? QVariant() : Normalize(value));
}

QString TField::AsString() const {
    const QVariant v = Value();
    // Asks for the edit form, not the display form, so a display pattern does not alter it.
    return isNullValue(v) ? QString() : FormatValue(v, false);
}
void TField::SetAsString(const QString& value) { SetValue(ParseText(value)); }

std::int64_t TField::AsLargeInt() const {
    const QVariant v = Value();
    if (isNullValue(v)) return 0;
    switch (type_) {
    case TFieldType::ftString: {
        qlonglong n = 0;
        if (!parseInt(v.toString(), n)) Refuse(QStringLiteral("'%1' nije ceo broj").arg(v.toString()));
        return n;
    }
    // Rounds halves away from zero, 2.5 to 3 and -2.5 to -3, while writing 2.5 to an integer field
    // is refused.
    case TFieldType::ftFloat: return static_cast<std::int64_t>(std::llround(v.toDouble()));
    case TFieldType::ftBoolean: return v.toBool() ? 1 : 0;
    case TFieldType::ftDate:
    case TFieldType::ftBlob: Refuse(QStringLiteral("vrednost nije broj"));
    default: return v.toLongLong();
    }
}
int TField::AsInteger() const {
    const std::int64_t n = AsLargeInt();
    // Checked in 64 bits before the cast, which would otherwise change a value such as 3000000000
    // without notice.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        Refuse(QStringLiteral("%1 je izvan opsega celog broja").arg(n));
    return static_cast<int>(n);
}
void TField::SetAsLargeInt(std::int64_t value) { SetValue(QVariant::fromValue<qlonglong>(value)); }
void TField::SetAsInteger(int value) { SetValue(QVariant::fromValue<qlonglong>(value)); }

double TField::AsFloat() const {
    const QVariant v = Value();
    if (isNullValue(v)) return 0.0;
    if (type_ == TFieldType::ftString) {
        double d = 0;
        // Stored text, not typed text: the neutral notation, whatever the display uses.
        if (!rtl::TryStrToFloat(v.toString(), d) || !std::isfinite(d))
            Refuse(QStringLiteral("'%1' nije broj").arg(v.toString()));
        return d;
    }
    if (type_ == TFieldType::ftDate || type_ == TFieldType::ftBlob) Refuse(QStringLiteral("vrednost nije broj"));
    return v.toDouble();
}
void TField::SetAsFloat(double value) { SetValue(value); }

QDate TField::AsDate() const {
    const QVariant v = Value();
    if (isNullValue(v)) return {};
    if (type_ == TFieldType::ftDate) return v.toDate();
    if (type_ == TFieldType::ftString) {
        const QString text = v.toString();
        // Text fields store a date in ISO form (see TStringField::Normalize), so that is tried
        // first; "2024-03-05" and "05.03.2024" both give 5 March.
        QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(text, DefaultDateFormat);
        if (!d.isValid()) Refuse(QStringLiteral("'%1' nije ispravan datum").arg(text));
        return d;
    }
    Refuse(QStringLiteral("vrednost nije datum"));
}
void TField::SetAsDate(const QDate& value) {
    // An invalid date is refused whatever the field's type; Clear is the way to store null.
    if (!value.isValid()) Refuse(QStringLiteral("neispravan datum"));
    SetValue(value);
}

bool TField::AsBoolean() const {
    const QVariant v = Value();
    if (isNullValue(v)) return false;
    if (type_ == TFieldType::ftBoolean) return v.toBool();
    if (type_ == TFieldType::ftString) {
        const QString t = v.toString().trimmed().toUpper();
        // Text outside this list reads as false without an error. TBooleanField::Normalize is
        // stricter and refuses words it does not know.
        return t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("T") ||
               t == QLatin1String("TRUE") || t == QLatin1String("DA");
    }
    if (type_ == TFieldType::ftDate || type_ == TFieldType::ftBlob) Refuse(QStringLiteral("vrednost nije logička"));
    // The remaining kinds are numeric, and anything but zero is true, 0.5 included.
    return v.toDouble() != 0.0;
}
void TField::SetAsBoolean(bool value) { SetValue(value); }

QString TField::DisplayText() const {
    if (OnGetText) {
        QString text;
        // The handler replaces the formatting entirely and runs for null values too; if it leaves
        // text alone, the result is empty. The last argument tells it display text (true) from
        // edit text (false, in Text). The cast is needed because the handler takes a field it may
        // change.
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    const QVariant v = Value();
    return isNullValue(v) ? QString() : FormatValue(v, true);
}

QString TField::Text() const {
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return AsString();
}

void TField::SetText(const QString& text) {
    // With a handler set, nothing is parsed or stored here: the handler has to assign the value
    // itself.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

QString TField::FormatValue(const QVariant& value, bool) const { return value.toString(); }

QVariant TField::ParseText(const QString& text) const {
    // Only text without characters becomes null here, so blanks alone go on to Normalize; the
    // number, date and boolean kinds treat blanks as null too.
    if (text.isEmpty()) return {};
    return Normalize(text);
}

// --- TStringField -----------------------------------------------------------

TStringField::TStringField(TDataSet* dataSet, const QString& fieldName, int size)
    : TField(dataSet, TFieldType::ftString, fieldName, size) {}

// Writes each type in a form the getters of a text field read back: ISO for AsDate, Y or N for
// AsBoolean, and the neutral number notation for AsFloat.
QVariant TStringField::Normalize(const QVariant& value) const {
    QString text;
    if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(Qt::ISODate);
    else if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    else if (value.typeId() == QMetaType::Double)
        text = rtl::FloatToStr(value.toDouble());
    else
        text = value.toString();
    // A size of 0 or less sets no limit. Longer text is refused, never cut.
    if (Size() > 0 && text.size() > Size())
        Refuse(QStringLiteral("tekst je duži od %1 znakova (%2)").arg(Size()).arg(text.size()));
    // The check gives the index of the first character that cannot be stored, or a negative number
    // when there is none; the message quotes that character.
    if (const int bad = FirstOutsideCodePage1250(text); bad >= 0)
        Refuse(QStringLiteral("znak '%1' nije dozvoljen (kodna strana 1250)").arg(text.mid(bad, 1)));
    return text;
}

// --- integer kinds ----------------------------------------------------------

TIntegerFieldBase::TIntegerFieldBase(TDataSet* dataSet, TFieldType type, const QString& fieldName, std::int64_t min,
                                     std::int64_t max)
    : TField(dataSet, type, fieldName, 0), min_(min), max_(max) {}

// The result is a qlonglong for every integer kind, whatever its width, so reading code meets one
// type. The kinds differ only in min_ and max_.
QVariant TIntegerFieldBase::Normalize(const QVariant& value) const {
    qlonglong n = 0;
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        // 12.0 passes and 12.5 is refused. The bound lies just below 2^63 (about 9.223e18),
        // because casting a double beyond that range is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
            Refuse(QStringLiteral("%1 nije ceo broj").arg(d));
        n = static_cast<qlonglong>(d);
        break;
    }
    case QMetaType::Bool: n = value.toBool() ? 1 : 0; break;
    case QMetaType::QDate:
    // Refuse throws, so dates do not fall through into the conversion below.
    case QMetaType::QDateTime: Refuse(QStringLiteral("datum nije broj"));
    default:
        if (isText(value)) {
            if (!parseInt(value.toString(), n)) Refuse(QStringLiteral("'%1' nije ceo broj").arg(value.toString()));
        } else {
            bool ok = false;
            n = value.toLongLong(&ok);
            if (!ok) Refuse(QStringLiteral("vrednost nije ceo broj"));
        }
    }
    // Runs after every conversion, whatever the source type: 40000 for a smallint field is
    // refused, being outside -32768 to 32767.
    if (n < min_ || n > max_) Refuse(QStringLiteral("%1 je izvan opsega %2 do %3").arg(n).arg(min_).arg(max_));
    return QVariant::fromValue<qlonglong>(n);
}

QVariant TIntegerFieldBase::ParseText(const QString& text) const {
    // Without this, blanks would reach Normalize and be judged as a number instead of clearing the
    // field.
    if (text.trimmed().isEmpty()) return {};
    return Normalize(text);
}

// Its limits are those of the 64-bit type itself, so the range check in Normalize cannot refuse
// anything here.
TLargeintField::TLargeintField(TDataSet* dataSet, const QString& fieldName)
    : TIntegerFieldBase(dataSet, TFieldType::ftLargeint, fieldName, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max()) {}
TIntegerField::TIntegerField(TDataSet* dataSet, const QString& fieldName)
    : TIntegerFieldBase(dataSet, TFieldType::ftInteger, fieldName, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max()) {}
TSmallintField::TSmallintField(TDataSet* dataSet, const QString& fieldName)
    : TIntegerFieldBase(dataSet, TFieldType::ftSmallint, fieldName, std::numeric_limits<std::int16_t>::min(),
                        std::numeric_limits<std::int16_t>::max()) {}

// --- TFloatField ------------------------------------------------------------

TFloatField::TFloatField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, TFieldType::ftFloat, fieldName, 0) {}

QVariant TFloatField::Normalize(const QVariant& value) const {
    double d = 0;
    if (isText(value)) {
        // Text is read with the display separators, as typed; AsFloat on a text field reads the
        // neutral notation instead.
        if (!parseDouble(value.toString(), d)) Refuse(QStringLiteral("'%1' nije broj").arg(value.toString()));
    } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        Refuse(QStringLiteral("datum nije broj"));
    } else {
        bool ok = false;
        d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d)) Refuse(QStringLiteral("vrednost nije broj"));
    }
    return d;
}

QString TFloatField::FormatValue(const QVariant& value, bool displayText) const {
    if (displayText && !DisplayFormat().isEmpty()) {
        try {
            return rtl::FormatFloat(DisplayFormat(), value.toDouble(), rtl::DisplaySeparators());
        } catch (const std::invalid_argument&) {
            // A malformed pattern shows the plain number rather than nothing.
        }
    }
    const double d = value.toDouble();
    const rtl::TFormatSeparators& separators = rtl::DisplaySeparators();
    QString text = rtl::FloatToStr(d, separators);
    double back = 0;
    // Reading the text back shows whether digits were lost. For 0.1 + 0.2 the fifteen-digit text
    // is 0.3, which is another double, so the longer 0.30000000000000004 is used.
    if (!rtl::TryStrToDisplayFloat(text, back, separators) || back != d) {
        // Fifteen digits do not hold this value: an editor gets the shortest exact text,
        // so that storing the text unchanged stores the value unchanged.
        text = QString::number(d, 'f', QLocale::FloatingPointShortest);
        // QString::number writes a point in any locale; the display separator is put in so that
        // the text parses again when typed back.
        text.replace(u'.', separators.decimal);
    }
    return text;
}

QVariant TFloatField::ParseText(const QString& text) const {
    if (text.trimmed().isEmpty()) return {};
    return Normalize(text);
}

// --- TDateField -------------------------------------------------------------

TDateField::TDateField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, TFieldType::ftDate, fieldName, 0) {}

// Both engines hold years 1 to 9999 only: SQLite would store another year as
// an empty text and MariaDB refuses it with a misleading zero date.
void TDateField::CheckRange(const QDate& date) const {
    // Must come first: an invalid QDate gives year 0, and the message below would then blame the
    // year.
    if (!date.isValid()) Refuse(QStringLiteral("neispravan datum"));
    if (date.year() < 1 || date.year() > 9999)
        Refuse(QStringLiteral("godina %1 je izvan opsega 1 do 9999").arg(date.year()));
}

QVariant TDateField::Normalize(const QVariant& value) const {
    if (value.typeId() == QMetaType::QDate) {
        CheckRange(value.toDate());
        return value;
    }
    if (value.typeId() == QMetaType::QDateTime) {
        // The time of day is dropped: 5 March 14:30 is stored as 5 March.
        const QDate d = value.toDateTime().date();
        CheckRange(d);
        return d;
    }
    if (isText(value)) {
        const QVariant parsed = ParseText(value.toString());
        // Blank text given as a value is refused, while the same text through SetAsString gives
        // null, since ParseText's empty result is then stored as it is.
        if (!parsed.isValid()) Refuse(QStringLiteral("prazan datum"));
        return parsed;
    }
    Refuse(QStringLiteral("vrednost nije datum"));
}

QString TDateField::FormatValue(const QVariant& value, bool displayText) const {
    // The edit text ignores DisplayFormat and keeps to dd.MM.yyyy, which ParseText can read.
    const QString& format = displayText && !DisplayFormat().isEmpty() ? DisplayFormat() : DefaultDateFormat;
    return value.toDate().toString(format);
}

QVariant TDateField::ParseText(const QString& input) const {
    QString text = input.trimmed();
    if (text.isEmpty()) return {};
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) {
        // One closing point is allowed, as dates are often written: "5.3.2024." loses it, splits
        // into 5, 3 and 2024, and gives 5 March 2024. Without the cut there would be a fourth,
        // empty part.
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        const QStringList parts = text.split(QLatin1Char('.'));
        // The year needs four characters, so "5.3.24" is refused rather than taken as the year 24.
        if (parts.size() == 3 && parts[2].size() == 4) {
            bool okD = false, okM = false, okY = false;
            const int day = parts[0].toInt(&okD), month = parts[1].toInt(&okM), year = parts[2].toInt(&okY);
            // Day and month may have one digit. A day that does not exist, such as 30.2.2024,
            // makes an invalid QDate and is refused below.
            if (okD && okM && okY) d = QDate(year, month, day);
        }
    }
    if (!d.isValid()) Refuse(QStringLiteral("'%1' nije ispravan datum").arg(input));
    // Still needed after a successful parse: "5.3.-001" has a four-character year part and gives
    // the valid QDate year -1, which only this check stops.
    CheckRange(d);
    return d;
}

// --- TBooleanField ----------------------------------------------------------

TBooleanField::TBooleanField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, TFieldType::ftBoolean, fieldName, 0) {}

QVariant TBooleanField::Normalize(const QVariant& value) const {
    if (value.typeId() == QMetaType::Bool) return value;
    if (isText(value)) {
        // Case and outer blanks do not matter, so " da " is true. A word in neither list is
        // refused, and so is blank text, which only ParseText turns into null.
        const QString t = value.toString().trimmed().toUpper();
        if (t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("T") ||
            t == QLatin1String("TRUE") || t == QLatin1String("DA"))
            return true;
        if (t == QLatin1String("N") || t == QLatin1String("0") || t == QLatin1String("F") ||
            t == QLatin1String("FALSE") || t == QLatin1String("NE"))
            return false;
        Refuse(QStringLiteral("'%1' nije logička vrednost (Y ili N)").arg(value.toString()));
    }
    bool ok = false;
    // Any number other than 0 is true; types with no conversion to a number, such as dates, are
    // refused.
    const double d = value.toDouble(&ok);
    if (!ok) Refuse(QStringLiteral("vrednost nije logička"));
    return d != 0.0;
}

QString TBooleanField::FormatValue(const QVariant& value, bool) const {
    // The same for display and editing, and both letters are among those Normalize accepts.
    return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
}

QVariant TBooleanField::ParseText(const QString& text) const {
    if (text.trimmed().isEmpty()) return {};
    return Normalize(text);
}

// --- TBlobField -------------------------------------------------------------

TBlobField::TBlobField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, TFieldType::ftBlob, fieldName, 0) {}

QVariant TBlobField::Normalize(const QVariant& value) const {
    if (value.typeId() == QMetaType::QByteArray) return value;
    // Text is stored as UTF-8 bytes, the encoding FormatValue uses to read them back for the edit
    // text.
    if (value.typeId() == QMetaType::QString) return value.toString().toUtf8();
    Refuse(QStringLiteral("vrednost nije binarna"));
}

QString TBlobField::FormatValue(const QVariant& value, bool displayText) const {
    // Views get a fixed mark, so the content is not decoded for display.
    if (displayText) return QStringLiteral("(BLOB)");
    return QString::fromUtf8(value.toByteArray());
}

}  // namespace ovintra::db
