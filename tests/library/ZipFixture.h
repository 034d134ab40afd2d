// Builds ZIP archives for the extraction tests, hostile ones included.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

struct ZipEntrySpec {
    std::string Name;                  // a name ending in "/" is a folder entry
    QByteArray Data;
    std::optional<unsigned> UnixMode;  // full st_mode (type and permissions), stored as such
    bool Stored = false;               // no compression
    std::optional<int> Method = std::nullopt; // a compression other than deflate (ZIP_CM_*)
};

namespace ZipFixture {

// Writes the entries with libzip. Names are stored as given, unchecked.
void Write(const QString &path, const std::vector<ZipEntrySpec> &entries);

// Changes the bytes of the file in place (same length): every occurrence of `from`.
void Replace(const QString &path, const QByteArray &from, const QByteArray &to);

// Sets the declared uncompressed size of the entry `name` in its local and central header.
void SetDeclaredSize(const QString &path, const QByteArray &name, quint32 size);

// Sets the CRC-32 of the entry `name` in its local and central header.
void SetCrc(const QString &path, const QByteArray &name, quint32 crc);

// Writes, byte by byte, an archive of deflated entries that each declare `declaredSize`
// uncompressed bytes in zip64 fields (their data is an empty deflate stream).
void WriteZip64Declaring(const QString &path, const std::vector<std::string> &names, quint64 declaredSize);

// Cuts the file to `bytes`.
void Truncate(const QString &path, qint64 bytes);

// Bytes that compress well but are not all alike.
QByteArray Text(int bytes, char seed = 'a');

} // namespace ZipFixture
