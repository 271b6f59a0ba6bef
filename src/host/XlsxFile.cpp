/*
 * Writes a table to a one-sheet workbook through libxlsxwriter and swaps it in for the target only
 * when it is complete. WriteXlsxFile checks the row limit, reserves a temporary file beside the
 * target, lets WriteWorkbook fill it, then sets its permissions and renames it. WriteWorkbook goes
 * through the cells twice, first to measure the column widths and then to write, because rows are
 * flushed as it goes. Library errors pass through Check and become exceptions that carry the
 * target's name; the TWorkbook and the temporary file then clean up as the stack unwinds.
 */
#include "host/XlsxFile.h"

#include "platform/rtl/OvintraError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringTokenizer>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ovintra::host {

namespace {

// Excel's own limits: rows of a sheet, and what a column may be wide (in characters).
constexpr int kMaxRows = 1048576;
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;
constexpr char kDateFormat[] = "dd.mm.yyyy";

enum class TCellKind { Empty, Text, Number, Date, Boolean };

// The null test comes first, so a typed null, such as a null number, gives a blank cell and not a
// zero. Types not listed go through toString, and an empty result is a blank cell too.
TCellKind KindOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return TCellKind::Empty;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return TCellKind::Date;
    case QMetaType::Bool: return TCellKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return TCellKind::Number;
    default: return value.toString().isEmpty() ? TCellKind::Empty : TCellKind::Text;
    }
}

QDate DateOf(const QVariant& value) {
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

// How many characters the value takes on screen, roughly.
int WidthOf(const QVariant& value, TCellKind kind) {
    switch (kind) {
    case TCellKind::Empty: return 0;
    case TCellKind::Date: return 10;
    case TCellKind::Boolean: return 5;
    // Measured with two decimals whatever the column's own format: 1234.5 counts as "1234.50", 7
    // characters.
    case TCellKind::Number: return static_cast<int>(QString::number(value.toDouble(), 'f', 2).size());
    case TCellKind::Text: {
        int widest = 0;
        // A text of several lines is as wide as its longest line: "ab\nabcd" gives 4.
        for (const QStringView line : QStringTokenizer(value.toString(), u'\n'))
            widest = std::max(widest, static_cast<int>(line.size()));
        return widest;
    }
    }
    return 0;
}

[[noreturn]] void Fail(const QString& fileName, const QString& reason) {
    throw OvintraError(QStringLiteral("Datoteka '%1' nije upisana: %2").arg(fileName, reason));
}

void Check(lxw_error error, const QString& fileName) {
    if (error != LXW_NO_ERROR) Fail(fileName, QString::fromUtf8(lxw_strerror(error)));
}

// Owns the workbook until it is closed; an unclosed one is closed on the way
// out of a failure so its memory and temporary files go.
class TWorkbook {
public:
    // The workbook is written to path; fileName is the name the user chose and serves only the
    // error messages.
    TWorkbook(const QString& path, const QString& fileName) : fileName_(fileName) {
        lxw_workbook_options options = {};
        // Rows are written once, in order: each is flushed as the next begins.
        options.constant_memory = LXW_TRUE;
        // Kept in a local variable so that the pointer in the options stays valid during the call
        // below.
        const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
        options.tmpdir = const_cast<char*>(tmpdir.constData());
        workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!workbook_) Fail(fileName_, QStringLiteral("radna sveska nije napravljena"));
    }
    ~TWorkbook() {
        // The result is ignored: this runs while another exception may be unwinding, and a second
        // one would end the program.
        if (workbook_) workbook_close(workbook_);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    lxw_workbook* get() const { return workbook_; }
    void Close() {
        // The member is cleared first because workbook_close frees the workbook even when it
        // fails. If Check throws, the destructor then finds null and does not close it a second
        // time.
        lxw_workbook* workbook = workbook_;
        workbook_ = nullptr;
        Check(workbook_close(workbook), fileName_);
    }

private:
    QString fileName_;
    lxw_workbook* workbook_ = nullptr;
};

void WriteWorkbook(const QString& path, const QString& fileName, const QString& sheetName,
                   const std::vector<TXlsxColumn>& columns, int rowCount, const TXlsxCell& cell) {
    TWorkbook workbook(path, fileName);
    // Excel allows at most 31 characters in a sheet name, so a longer one is cut.
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.left(31).toUtf8().constData());
    if (!sheet) Fail(fileName, QStringLiteral("list '%1' nije napravljen").arg(sheetName));

    lxw_format* title = workbook_add_format(workbook.get());
    format_set_bold(title);
    format_set_bottom(title, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(workbook.get());
    format_set_num_format(date, kDateFormat);
    // One entry per column; null means the general format. The formats belong to the workbook and
    // are freed with it.
    std::vector<lxw_format*> numbers(columns.size(), nullptr);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].numberFormat.isEmpty()) continue;
        numbers[c] = workbook_add_format(workbook.get());
        format_set_num_format(numbers[c], columns[c].numberFormat.toUtf8().constData());
    }

    // The widths are set before the first row is flushed, so the values are measured first.
    std::vector<int> widths(columns.size());
    // A title of 5 characters starts at 8; a date below it needs 10 + 1, so the column gets 11.
    // The clamp further down raises a result of 4 to 6 and cuts 200 to 60.
    for (std::size_t c = 0; c < columns.size(); ++c) widths[c] = static_cast<int>(columns[c].title.size()) + 3;
    for (int row = 0; row < rowCount; ++row)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The callback is asked for every value here and again when writing, so it must give
            // the same answer both times, or the widths will not fit the contents.
            const QVariant value = cell(row, static_cast<int>(c));
            widths[c] = std::max(widths[c], WidthOf(value, KindOf(value)) + 1);
        }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        Check(worksheet_set_column(sheet, column, column, std::clamp<double>(widths[c], kMinWidth, kMaxWidth), nullptr),
              fileName);
    }

    for (std::size_t c = 0; c < columns.size(); ++c)
        Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), columns[c].title.toUtf8().constData(), title),
              fileName);
    for (int row = 0; row < rowCount; ++row) {
        // Row 0 holds the titles, so data row 0 goes to sheet row 1. Rows must be written in
        // rising order, since in constant-memory mode a flushed row can no longer be changed.
        const auto r = static_cast<lxw_row_t>(row + 1);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            const QVariant value = cell(row, static_cast<int>(c));
            switch (KindOf(value)) {
            case TCellKind::Empty: break;
            case TCellKind::Text:
                Check(worksheet_write_string(sheet, r, column, value.toString().toUtf8().constData(), nullptr),
                      fileName);
                break;
            case TCellKind::Number:
                Check(worksheet_write_number(sheet, r, column, value.toDouble(), numbers[c]), fileName);
                break;
            case TCellKind::Boolean:
                Check(worksheet_write_boolean(sheet, r, column, value.toBool() ? 1 : 0, nullptr), fileName);
                break;
            case TCellKind::Date: {
                const QDate day = DateOf(value);
                if (!day.isValid()) break;
                // The time of day is dropped: a QDateTime is stored as its whole day.
                lxw_datetime moment = {day.year(), day.month(), day.day(), 0, 0, 0};
                Check(worksheet_write_datetime(sheet, r, column, &moment, date), fileName);
                break;
            }
            }
        }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // Without columns, size() - 1 would wrap round. The last row is rowCount itself because the
    // titles take row 0: three data rows give the range 0 to 3.
    if (!columns.empty())
        Check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rowCount),
                                   static_cast<lxw_col_t>(columns.size() - 1)),
              fileName);
    // Closed here and not left to the destructor, because closing assembles the file and its
    // errors must reach the caller before the file is put in place.
    workbook.Close();
}

}  // namespace

void WriteXlsxFile(const QString& fileName, const QString& sheetName, const std::vector<TXlsxColumn>& columns,
                   int rowCount, const TXlsxCell& cell) {
    // The title row counts too, so 1048575 data rows still fit and one more is refused.
    if (rowCount + 1 > kMaxRows)
        Fail(fileName, QStringLiteral("list ima %1 redova, a Excel prima najviše %2").arg(rowCount).arg(kMaxRows - 1));
    const QFileInfo target(fileName);
    // Written beside the target and put in its place only when complete.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!part.open()) Fail(fileName, part.errorString());
    // Only the handle is closed. The file keeps its name for the library to open, and is removed
    // automatically if a later step throws.
    part.close();
    WriteWorkbook(part.fileName(), fileName, sheetName, columns, rowCount, cell);
    // QTemporaryFile creates its file for the owner alone, so the target's permissions are carried
    // over, or ordinary readable ones set for a new file.
    const QFile::Permissions permissions =
        target.exists() ? QFile(fileName).permissions()
                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    part.setPermissions(permissions);
    // QFile::rename would refuse an existing target, whereas the POSIX rename replaces it.
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        Fail(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    // Reached only after the rename, when nothing is left under the temporary name to remove.
    part.setAutoRemove(false);
}

}  // namespace ovintra::host
