// ZIP archives written byte by byte, for layouts libzip never writes: central records that
// point at any offset, local headers unlike their central records, data inside other data.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <string>

class RawZip {
public:
    struct Entry {
        std::string Name;
        quint16 Method = 0;             // 0 stored, 8 deflate
        quint16 Flags = 0;              // bit 3: CRC and sizes also in a data descriptor
        quint32 Crc = 0;
        quint64 CompressedSize = 0;
        quint64 Size = 0;
        bool Zip64 = false;             // sizes in zip64 extra fields (both headers)
        bool Zip64Offset = false;       // the central record's offset in its zip64 extra field
        std::optional<unsigned> UnixMode;
        QByteArray LocalExtra;          // extra fields of the local header, after any zip64 one
        QByteArray CentralExtra;        // the same for the central record
    };
    // An entry of `data` as it is stored or deflated (raw deflate, libdeflate level 6).
    static Entry Stored(const std::string &name, const QByteArray &data);
    static Entry Deflated(const std::string &name, const QByteArray &data, QByteArray &compressed);
    static QByteArray Deflate(const QByteArray &data);
    static quint32 Crc(const QByteArray &data);

    // The local header of `entry`, as AddLocal writes it.
    static QByteArray LocalHeader(const Entry &entry);
    // A data descriptor (with its signature) giving the entry's CRC and 32-bit sizes.
    static QByteArray DataDescriptor(const Entry &entry);
    // One extra field: id, length, data.
    static QByteArray ExtraField(quint16 id, const QByteArray &data);

    // Appends the local header of `entry` and `data`; gives the header's offset.
    quint64 AddLocal(const Entry &entry, const QByteArray &data);
    // Appends bytes as they are.
    void Append(const QByteArray &bytes) { Body += bytes; }
    quint64 Size() const { return quint64(Body.size()); }
    // A central record for `entry` saying its local header lies at `offset`.
    void AddCentral(const Entry &entry, quint64 offset);
    // Everything appended, then the central directory and its end record (and a zip64 end
    // record and locator before it when asked).
    QByteArray Finish(bool zip64End = false, const QByteArray &comment = {}) const;
    // Finish() written to `path`.
    void Write(const QString &path, bool zip64End = false) const;

private:
    QByteArray Body;
    QByteArray Central;
    quint64 Entries = 0;
};
