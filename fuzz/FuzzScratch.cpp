/*
 * Gives file-reading fuzz targets a folder and files to work on, and aborts when the disk fails so
 * that no run continues on missing input.
 */
#include "FuzzScratch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace FuzzScratch {

const QString &Folder()
{
    // An abort skips the destructor, so the folder and its last input stay behind.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quorvel-fuzz-XXXXXX"));
    static const QString path = dir.path();
    if (!dir.isValid())
        std::abort();
    return path;
}

QString WriteFile(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = QDir(Folder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

void EmptyFolder(const QString &path)
{
    QDir(path).removeRecursively();
    if (!QDir().mkpath(path))
        std::abort();
}

} // namespace FuzzScratch
