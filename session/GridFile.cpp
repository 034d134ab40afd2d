#include "session/GridFile.h"

#include "platform/PosixFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <utility>

namespace {

// Both settings files are a few hundred bytes: anything far larger only arises from a
// damaged file, and loading it would cost seconds and hundreds of megabytes.
constexpr qint64 MaxFileBytes = 1024 * 1024;
constexpr qint64 MaxCells = 10000;

void appendInt32(QByteArray &bytes, qint32 value)
{
    const qint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// The file's bits from Qt's permission flags (owner, group, others).
unsigned ModeOf(QFileDevice::Permissions permissions)
{
    unsigned mode = 0;
    const std::pair<QFileDevice::Permission, unsigned> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    for (const auto &[permission, bit] : bits)
        if (permissions & permission)
            mode |= bit;
    return mode;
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

QByteArray GridFileBytes(const CellTable &table)
{
    QByteArray bytes;
    appendInt32(bytes, table.columnCount());
    appendInt32(bytes, table.rowCount());
    for (int column = 0; column < table.columnCount(); ++column) {
        for (int row = 0; row < table.rowCount(); ++row) {
            const QString text = table.cell(column, row);
            appendInt32(bytes, qint32(text.size()));
            const qsizetype start = bytes.size();
            bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
                for (qsizetype i = start; i + 1 < bytes.size(); i += 2)
                    std::swap(bytes[i], bytes[i + 1]);
            }
        }
    }
    return bytes;
}

bool SaveGridFile(const CellTable &table, const QString &fileName, QFileDevice::Permissions permissions,
                  QString *error)
{
    return PosixFile::replaceFile(fileName, GridFileBytes(table), ModeOf(permissions), error);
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
