#include "hresources/detail/EmployeePhoto.h"

#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TZQuery.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovintra::hresources {

namespace {

const char kRead[] =
    "SELECT binarydataid,data FROM binarydata WHERE datatype = 'im' AND externalid = %1 AND externaltable = "
    "'employee' ";
const char kInsert[] =
    "INSERT INTO binarydata (externalid,externaltable,datatype,data) VALUES (%1,'%2','%3',:ThePicture)";
const char kUpdate[] =
    "UPDATE binarydata SET data = :ThePicture WHERE externaltable = 'employee' AND externalid = %1 AND datatype = 'im'";

[[noreturn]] void Refuse(const QString& path, const QString& why) {
    throw db::ValidationError(
        QStringLiteral("Slika „%1“ ne može da se učita: %2.").arg(QFileInfo(path).fileName(), why));
}

// Qt's JPEG reader fills a cut-off scan with grey and reports success, so a
// whole file is recognised by its end marker after the last scan: inside
// entropy-coded data a 0xFF byte is always stuffed, so FF D9 is the real end.
bool WholeJpeg(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8\xFF")) return false;
    const qsizetype end = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    const qsizetype scan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return end > scan && scan > 0;
}

bool WithinPhotoSize(const QSize& size) {
    return size.isValid() && size.width() <= kPhotoMaxWidth && size.height() <= kPhotoMaxHeight;
}

// What decoding a picture within the limits may allocate (up to 8 bytes a pixel),
// in whole megabytes: a header that understates the size still cannot take more.
constexpr int kDecodeAllocationLimitMb = (kPhotoMaxWidth * kPhotoMaxHeight * 8) / (1024 * 1024) + 1;

void ReadFromContent(QImageReader& reader) {
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kDecodeAllocationLimitMb);
}

// Opens the file for reading only if it is a regular file. Opened without
// blocking, so a pipe under the name cannot hang the form, and checked on the
// opened descriptor, so the name cannot be switched between check and read.
void OpenRegularFile(const QString& path, QFile& file, qint64& size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        Refuse(path, QStringLiteral("nije obična datoteka"));
    }
    size = status.st_size;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Refuse(path, file.errorString());
    }
}

void ExecPicture(db::TZConnection& connection, const QString& sql, const QByteArray& jpeg) {
    db::TZQuery query(&connection);
    query.SetSQL(sql);
    // A null QByteArray would bind NULL: an empty picture is still a picture.
    query.ParamByName(QStringLiteral("ThePicture")).SetValue(jpeg.isNull() ? QByteArray("") : jpeg);
    query.ExecSQL();
}

}  // namespace

TPhotoFile LoadPhotoFile(const QString& path) {
    const QString extension = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    const bool jpegName = extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");

    QFile file;
    qint64 size = 0;
    OpenRegularFile(path, file, size);
    TPhotoFile result;
    if (size > kPhotoMaxFileSize) return result;
    // A file that grew since it was opened is still read no further than the limit.
    result.jpeg = file.read(kPhotoMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) Refuse(path, file.errorString());
    if (result.jpeg.size() > kPhotoMaxFileSize) return TPhotoFile{};

    QBuffer buffer(&result.jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    ReadFromContent(reader);
    const QSize dimensions = reader.size();
    if (!reader.canRead() || !dimensions.isValid()) Refuse(path, QStringLiteral("nije slika"));
    if (!WithinPhotoSize(dimensions) || !jpegName) return result;

    if (reader.format() != "jpeg" || !WholeJpeg(result.jpeg)) Refuse(path, QStringLiteral("nije cela JPEG slika"));
    if (!reader.read(&result.image)) Refuse(path, reader.errorString());
    result.acceptable = true;
    return result;
}

QImage DecodePhoto(const QByteArray& bytes) {
    if (bytes.size() > kPhotoMaxFileSize) return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    ReadFromContent(reader);
    if (!WithinPhotoSize(reader.size())) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

TStoredPhoto ReadEmployeePhoto(db::TZConnection& connection, int employeeId) {
    // The photo is protected: without the right it is not read at all.
    if (HResourcesDM && !HResourcesDM->Access().ProtectedView) return {};
    db::TZQuery query(&connection);
    query.SetSQL(QString::fromLatin1(kRead).arg(employeeId));
    query.Open();
    query.First();
    TStoredPhoto photo;
    if (query.IsEmpty()) return photo;
    photo.id = query.FieldByName(QStringLiteral("binarydataid")).AsInteger();
    const db::TField& data = query.FieldByName(QStringLiteral("data"));
    if (!data.IsNull()) photo.data = data.Value().toByteArray();
    return photo;
}

namespace {

const QString kPhotoTable = QStringLiteral("binarydata");
const QString kPhotoKey = QStringLiteral("binarydataid");

// The employee's photo rows and their sizes, locked until the write's transaction ends.
std::vector<std::pair<std::int64_t, qint64>> PhotoRows(db::TZConnection& connection, int employeeId) {
    const QString select = connection.Dialect().LockingRead(QStringLiteral(
        "SELECT binarydataid, LENGTH(data) FROM binarydata WHERE datatype = 'im' AND externalid = :id AND "
        "externaltable = 'employee'"));
    auto cursor = connection.OpenCursor(select, {{QStringLiteral("id"), employeeId}});
    std::vector<std::pair<std::int64_t, qint64>> rows;
    while (cursor->Next()) rows.emplace_back(cursor->Int64(0), cursor->IsNull(1) ? 0 : cursor->Int64(1));
    return rows;
}

QVariant Size(qint64 bytes) { return QVariant::fromValue(db::BlobSize{bytes}); }

}  // namespace

int InsertEmployeePhoto(db::TZConnection& connection, int employeeId, const QByteArray& jpeg) {
    RequireRight(host::rights::kProtectedEdit);
    db::RecordedWrite write(connection, kPhotoTable);
    if (write.Recording() && !PhotoRows(connection, employeeId).empty()) {
        // A photo stored meanwhile (or by an attempt whose outcome was lost) is replaced, not doubled.
        UpdateEmployeePhoto(connection, employeeId, jpeg);
        write.Commit();
        return static_cast<int>(PhotoRows(connection, employeeId).front().first);
    }
    ExecPicture(connection,
                QString::fromLatin1(kInsert).arg(employeeId).arg(QStringLiteral("employee"), QStringLiteral("im")),
                jpeg);
    const std::int64_t id = connection.GetLastInsertID();
    write.Add({kPhotoTable,
               id,
               write.InsertKind(),
               {},
               {{kPhotoKey, QVariant::fromValue<qlonglong>(id)},
                {QStringLiteral("externalid"), employeeId},
                {QStringLiteral("externaltable"), QStringLiteral("employee")},
                {QStringLiteral("datatype"), QStringLiteral("im")},
                {QStringLiteral("data"), Size(jpeg.size())}},
               employeeId});
    write.Commit();
    return static_cast<int>(id);
}

void UpdateEmployeePhoto(db::TZConnection& connection, int employeeId, const QByteArray& jpeg) {
    RequireRight(host::rights::kProtectedEdit);
    db::RecordedWrite write(connection, kPhotoTable);
    const auto before = write.Recording() ? PhotoRows(connection, employeeId) : decltype(PhotoRows(connection, 0)){};
    ExecPicture(connection, QString::fromLatin1(kUpdate).arg(employeeId), jpeg);
    for (const auto& [id, size] : before)
        write.Add({kPhotoTable,
                   id,
                   db::ChangeKind::Update,
                   {{QStringLiteral("data"), Size(size)}},
                   {{QStringLiteral("data"), Size(jpeg.size())}},
                   employeeId});
    write.Commit();
}

void DeleteEmployeePhoto(db::TZConnection& connection, int employeeId) {
    RequireRight(host::rights::kProtectedEdit);
    db::RecordedWrite write(connection, kPhotoTable);
    db::DeleteRecorded(write, connection, kPhotoTable, kPhotoKey,
                       QStringLiteral("externaltable = 'employee' AND externalid = :id AND datatype = 'im'"),
                       {{QStringLiteral("id"), employeeId}}, employeeId);
    write.Commit();
}

}  // namespace ovintra::hresources
