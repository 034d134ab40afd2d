#include "RawZip.h"

#include <QFile>
#include <QString>
#include <libdeflate.h>
#include <memory>
#include <stdexcept>

namespace {

void AppendLe(QByteArray &bytes, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xff);
}

constexpr quint64 InZip64 = 0xFFFFFFFF;

// The fields local headers and central records share, from "version needed" on.
void CommonFields(QByteArray &header, const RawZip::Entry &entry, quint64 extraBytes)
{
    AppendLe(header, entry.Zip64 || entry.Zip64Offset ? 45 : 20, 2); // version needed
    AppendLe(header, entry.Flags, 2);
    AppendLe(header, entry.Method, 2);
    AppendLe(header, 0, 2);      // time
    AppendLe(header, 0x0021, 2); // date: 1 January 1980
    AppendLe(header, entry.Crc, 4);
    AppendLe(header, entry.Zip64 ? InZip64 : entry.CompressedSize, 4);
    AppendLe(header, entry.Zip64 ? InZip64 : entry.Size, 4);
    AppendLe(header, quint64(entry.Name.size()), 2);
    AppendLe(header, extraBytes, 2);
}

} // namespace

RawZip::Entry RawZip::Stored(const std::string &name, const QByteArray &data)
{
    Entry entry;
    entry.Name = name;
    entry.Crc = Crc(data);
    entry.CompressedSize = entry.Size = quint64(data.size());
    return entry;
}

RawZip::Entry RawZip::Deflated(const std::string &name, const QByteArray &data, QByteArray &compressed)
{
    compressed = Deflate(data);
    Entry entry = Stored(name, data);
    entry.Method = 8;
    entry.CompressedSize = quint64(compressed.size());
    return entry;
}

QByteArray RawZip::Deflate(const QByteArray &data)
{
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> compressor(
        libdeflate_alloc_compressor(6), libdeflate_free_compressor);
    QByteArray out(qsizetype(libdeflate_deflate_compress_bound(compressor.get(), std::size_t(data.size()))), '\0');
    const std::size_t size = libdeflate_deflate_compress(compressor.get(), data.constData(), std::size_t(data.size()),
                                                         out.data(), std::size_t(out.size()));
    if (size == 0)
        throw std::runtime_error("deflate failed");
    out.truncate(qsizetype(size));
    return out;
}

quint32 RawZip::Crc(const QByteArray &data)
{
    return libdeflate_crc32(0, data.constData(), std::size_t(data.size()));
}

QByteArray RawZip::LocalHeader(const Entry &entry)
{
    QByteArray extra;
    if (entry.Zip64) {
        QByteArray sizes;
        AppendLe(sizes, entry.Size, 8);
        AppendLe(sizes, entry.CompressedSize, 8);
        extra = ExtraField(0x0001, sizes);
    }
    extra += entry.LocalExtra;
    QByteArray header("PK\x03\x04", 4);
    CommonFields(header, entry, quint64(extra.size()));
    return header + QByteArray::fromStdString(entry.Name) + extra;
}

QByteArray RawZip::DataDescriptor(const Entry &entry)
{
    QByteArray descriptor("PK\x07\x08", 4);
    AppendLe(descriptor, entry.Crc, 4);
    AppendLe(descriptor, entry.CompressedSize, 4);
    AppendLe(descriptor, entry.Size, 4);
    return descriptor;
}

QByteArray RawZip::ExtraField(quint16 id, const QByteArray &data)
{
    QByteArray field;
    AppendLe(field, id, 2);
    AppendLe(field, quint64(data.size()), 2);
    return field + data;
}

quint64 RawZip::AddLocal(const Entry &entry, const QByteArray &data)
{
    const quint64 offset = Size();
    Body += LocalHeader(entry) + data;
    return offset;
}

void RawZip::AddCentral(const Entry &entry, quint64 offset)
{
    QByteArray zip64;
    if (entry.Zip64) {
        AppendLe(zip64, entry.Size, 8);
        AppendLe(zip64, entry.CompressedSize, 8);
    }
    if (entry.Zip64Offset)
        AppendLe(zip64, offset, 8);
    const QByteArray extra = (zip64.isEmpty() ? QByteArray() : ExtraField(0x0001, zip64)) + entry.CentralExtra;

    Central += QByteArray("PK\x01\x02", 4);
    AppendLe(Central, entry.UnixMode ? 0x031E : 0x0014, 2); // made by: Unix 3.0, or MS-DOS 2.0
    CommonFields(Central, entry, quint64(extra.size()));
    AppendLe(Central, 0, 2); // comment length
    AppendLe(Central, 0, 2); // disk
    AppendLe(Central, 0, 2); // internal attributes
    AppendLe(Central, entry.UnixMode ? quint64(*entry.UnixMode) << 16 : 0, 4);
    AppendLe(Central, entry.Zip64Offset ? InZip64 : offset, 4);
    Central += QByteArray::fromStdString(entry.Name) + extra;
    ++Entries;
}

QByteArray RawZip::Finish(bool zip64End, const QByteArray &comment) const
{
    QByteArray archive = Body + Central;
    const quint64 centralOffset = Size();
    if (zip64End) {
        const quint64 recordOffset = quint64(archive.size());
        archive += QByteArray("PK\x06\x06", 4);
        AppendLe(archive, 44, 8);     // size of the rest of the record
        AppendLe(archive, 0x031E, 2); // made by
        AppendLe(archive, 45, 2);     // version needed
        AppendLe(archive, 0, 8);      // disk numbers
        AppendLe(archive, Entries, 8);
        AppendLe(archive, Entries, 8);
        AppendLe(archive, quint64(Central.size()), 8);
        AppendLe(archive, centralOffset, 8);
        archive += QByteArray("PK\x06\x07", 4);
        AppendLe(archive, 0, 4);
        AppendLe(archive, recordOffset, 8);
        AppendLe(archive, 1, 4); // disks
    }
    archive += QByteArray("PK\x05\x06", 4);
    AppendLe(archive, 0, 4); // disk numbers
    AppendLe(archive, zip64End ? 0xFFFF : Entries, 2);
    AppendLe(archive, zip64End ? 0xFFFF : Entries, 2);
    AppendLe(archive, zip64End ? InZip64 : quint64(Central.size()), 4);
    AppendLe(archive, zip64End ? InZip64 : centralOffset, 4);
    AppendLe(archive, quint64(comment.size()), 2);
    return archive + comment;
}

void RawZip::Write(const QString &path, bool zip64End) const
{
    const QByteArray bytes = Finish(zip64End);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
