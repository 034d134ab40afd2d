#include "ZipFixture.h"

#include "RawZip.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>
#include <zip.h>

namespace ZipFixture {

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void PutLe32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

quint16 Le16(const QByteArray &bytes, qsizetype at)
{
    // The quint8 casts matter where char is signed: a byte of 0x80 or more would otherwise become
    // negative and spoil the OR.
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

} // namespace

void Write(const QString &path, const std::vector<ZipEntrySpec> &entries)
{
    int error = 0;
    zip_t *zip = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("zip_open failed");
    for (const ZipEntrySpec &entry : entries) {
        zip_int64_t index;
        if (!entry.Name.empty() && entry.Name.back() == '/') {
            index = zip_dir_add(zip, entry.Name.substr(0, entry.Name.size() - 1).c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t *source = zip_source_buffer(zip, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0);
            index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_ENC_RAW);
            if (index < 0)
                zip_source_free(source);
            else if (entry.Stored)
                zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
            else if (entry.Method)
                zip_set_file_compression(zip, zip_uint64_t(index), zip_int32_t(*entry.Method), 0);
        }
        if (index < 0)
            throw std::runtime_error("cannot add " + entry.Name + ": " + zip_strerror(zip));
        if (entry.UnixMode)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, *entry.UnixMode << 16);
    }
    if (zip_close(zip) != 0)
        throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(zip));
}

void Replace(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = ReadAll(path);
    // Equal lengths keep the offsets in the central directory valid. A name given as `from`
    // changes in the local and the central header alike.
    ASSERT_EQ(from.size(), to.size());
    ASSERT_TRUE(bytes.contains(from));
    bytes.replace(from, to);
    WriteAll(path, bytes);
}

namespace {

// Writes `value` into the entry `name`'s local header at `localAt` and its central header at
// `centralAt` (offsets from each header's signature).
void PatchHeaders(const QString &path, const QByteArray &name, int localAt, int centralAt, quint32 value)
{
    QByteArray bytes = ReadAll(path);
    int patched = 0;
    // Local header: signature, name length at 26, name at 30.
    // Central header: signature, name length at 28, name at 46.
    for (qsizetype at = 0; (at = bytes.indexOf("PK", at)) >= 0; ++at) {
        const QByteArray signature = bytes.mid(at, 4);
        if (signature == QByteArray("PK\x03\x04", 4) && Le16(bytes, at + 26) == name.size()
            && bytes.mid(at + 30, name.size()) == name) {
            PutLe32(bytes, at + localAt, value);
            ++patched;
        } else if (signature == QByteArray("PK\x01\x02", 4) && Le16(bytes, at + 28) == name.size()
                   && bytes.mid(at + 46, name.size()) == name) {
            PutLe32(bytes, at + centralAt, value);
            ++patched;
        }
    }
    // One local and one central header must have matched. Otherwise the function returns here and
    // the file stays as it was.
    ASSERT_EQ(patched, 2);
    WriteAll(path, bytes);
}

} // namespace

void SetDeclaredSize(const QString &path, const QByteArray &name, quint32 size)
{
    // The central offset is two higher because that header starts with an extra two-byte "made by"
    // field.
    PatchHeaders(path, name, 22, 24, size);
}

void SetCrc(const QString &path, const QByteArray &name, quint32 crc)
{
    PatchHeaders(path, name, 14, 16, crc);
}

void WriteZip64Declaring(const QString &path, const std::vector<std::string> &names, quint64 declaredSize)
{
    const QByteArray emptyDeflate("\x03\x00", 2);
    RawZip zip;
    std::vector<std::pair<RawZip::Entry, quint64>> entries;
    for (const std::string &name : names) {
        RawZip::Entry entry;
        entry.Name = name;
        entry.Method = 8;
        entry.Zip64 = true;
        entry.Size = declaredSize;
        entry.CompressedSize = quint64(emptyDeflate.size()); // CRC 0: never reached, the plan refuses first
        entries.emplace_back(entry, zip.AddLocal(entry, emptyDeflate));
    }
    for (const auto &[entry, offset] : entries)
        zip.AddCentral(entry, offset);
    zip.Write(path);
}

void Truncate(const QString &path, qint64 bytes)
{
    // Cutting from the end loses the central directory first.
    ASSERT_TRUE(QFile::resize(path, bytes));
}

QByteArray Text(int bytes, char seed)
{
    QByteArray text;
    text.reserve(bytes);
    for (int line = 0; text.size() < bytes; ++line)
        text += QByteArray("#define QUORVEL_VALUE_") + seed + QByteArray::number(line) + " " + QByteArray::number(line * 7) + "\n";
    text.truncate(bytes);
    return text;
}

} // namespace ZipFixture
