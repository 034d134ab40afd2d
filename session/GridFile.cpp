#include "session/GridFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

// Both settings files are a few hundred bytes: anything far larger only arises from a
// damaged file, and loading it would cost seconds and hundreds of megabytes.
constexpr qint64 MaxFileBytes = 1024 * 1024;
constexpr qint64 MaxCells = 10000;

bool writeInt32(QSaveFile &file, qint32 value)
{
    const qint32 little = qToLittleEndian(value);
    return file.write(reinterpret_cast<const char *>(&little), sizeof little) == sizeof little;
}

bool readInt32(QFile &file, qint32 &value)
{
    qint32 little = 0;
    if (file.read(reinterpret_cast<char *>(&little), sizeof little) != sizeof little)
        return false;
    value = qFromLittleEndian(little);
    return true;
}

} // namespace

bool SaveGridFile(const CellTable &table, const QString &fileName, QFileDevice::Permissions permissions)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before any byte is written, so the secret never sits in a world-readable file.
    file.setPermissions(permissions);
    bool ok = writeInt32(file, table.columnCount()) && writeInt32(file, table.rowCount());
    for (int column = 0; ok && column < table.columnCount(); ++column) {
        for (int row = 0; ok && row < table.rowCount(); ++row) {
            const QString text = table.cell(column, row);
            QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
                for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
                    std::swap(bytes[i], bytes[i + 1]);
            }
            ok = writeInt32(file, qint32(text.size())) && file.write(bytes) == bytes.size();
        }
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool LoadGridFile(CellTable &table, const QString &fileName)
{
    table.clear();
    // Only a regular file: a folder cannot be read and a pipe could block for ever.
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return false;

    qint32 columns = 0;
    qint32 rows = 0;
    if (!readInt32(file, columns) || !readInt32(file, rows))
        return false;
    const qint64 remaining = file.size() - file.pos();
    // Every cell needs at least its 4-byte length.
    if (columns < 0 || rows < 0 || columns > MaxCells || rows > MaxCells || qint64(columns) * rows > MaxCells
        || qint64(columns) * rows * 4 > remaining)
        return false;
    table.resize(columns, rows);

    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            qint32 length = 0;
            if (!readInt32(file, length) || length < 0 || qint64(length) * 2 > file.size() - file.pos())
                return false;
            const QByteArray bytes = file.read(qint64(length) * 2);
            if (bytes.size() != qint64(length) * 2)
                return false;
            QString text(length, Qt::Uninitialized);
            for (qint32 i = 0; i < length; ++i)
                text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
            table.setCell(column, row, text);
        }
    }
    return true;
}
