#pragma once

// The employee's photo: checking a picture file before anything of it is
// decoded, and the four statements on its binarydata row. The picture always
// travels as the bound binary parameter ThePicture.

#include "platform/Export.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ovintra::db {
class TZConnection;
}

namespace ovintra::hresources {

inline constexpr int kPhotoMaxWidth = 250;
inline constexpr int kPhotoMaxHeight = 300;
// Larger files are refused before they are read: a 250 x 300 JPEG is far smaller.
inline constexpr qint64 kPhotoMaxFileSize = 5 * 1024 * 1024;

struct TPhotoFile {
    // False: the picture is too large (in bytes or in pixels) or not in a
    // .jpg/.jpeg file; the caller refuses it with _BAD_IMG_WRN. Nothing was
    // decoded then, and a file over the byte limit was not read at all.
    bool acceptable = false;
    QImage image;
    // The file's bytes, stored as they are.
    QByteArray jpeg;
};

// Reads a picture file the user chose. Only a regular file is read (a device or
// a pipe under a picture's name is refused before anything is read from it); the
// dimensions come from the header before any pixel is decoded. A file that cannot
// be read, is no regular file, or is named .jpg/.jpeg without being a whole JPEG
// raises db::ValidationError naming the file.
OV_EXPORT TPhotoFile LoadPhotoFile(const QString& path);
// Decodes stored bytes for display, held to the same limits as a loaded file
// (checked on the header before decoding); a null image when they are no
// picture or exceed them.
OV_EXPORT QImage DecodePhoto(const QByteArray& bytes);

struct TStoredPhoto {
    // binarydataid of the first photo row, -1 when there is none.
    int id = -1;
    QByteArray data;
};

// The statements, addressed by the employee, the table name and the data type.
OV_EXPORT TStoredPhoto ReadEmployeePhoto(db::TZConnection& connection, int employeeId);
// Returns the new row's key.
OV_EXPORT int InsertEmployeePhoto(db::TZConnection& connection, int employeeId, const QByteArray& jpeg);
OV_EXPORT void UpdateEmployeePhoto(db::TZConnection& connection, int employeeId, const QByteArray& jpeg);
OV_EXPORT void DeleteEmployeePhoto(db::TZConnection& connection, int employeeId);

}  // namespace ovintra::hresources
