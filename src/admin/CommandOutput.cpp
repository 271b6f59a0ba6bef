/*
 * Writes a command's finished bytes and turns a short write, or a failed open, commit or flush,
 * into an OvintraError.
 */
#include "CommandOutput.h"

#include "platform/rtl/OvintraError.h"

#include <QFile>
#include <QSaveFile>

namespace ovintra::admin {

void WriteOutputFile(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OvintraError(QString("datoteka %1 nije upisana: %2").arg(fileName, file.errorString()));
}

void WriteOutput(CommandIo& io, const QByteArray& bytes, const QString& fileName) {
    if (!fileName.isEmpty()) return WriteOutputFile(fileName, bytes);
    // Text already waiting in io.out has to leave first, since the bytes below go straight to
    // stdout and would overtake it.
    io.out.flush();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        throw OvintraError(QString("standardni izlaz nije upisan: %1").arg(out.errorString()));
}

}  // namespace ovintra::admin
