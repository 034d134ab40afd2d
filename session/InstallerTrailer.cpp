/*
 * Converts between the fields of an installer signature and their fixed byte layout, doing no
 * cryptography itself. Signing needs encodeBlock, signedMessage and encodeTrailer in that order;
 * checking needs splitTrailer, then signedMessage, and decodeBlock last. The raw block bytes
 * travel between these steps, so a signature is tested against what the file held, not a
 * re-encoded copy. Both directions share one table of block offsets.
 */
#include "session/InstallerTrailer.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace InstallerTrailer {

namespace {
constexpr qsizetype MagicSize = 8;
// Offsets inside the signed block.
constexpr qsizetype FormatOffset = 8;
// Stays zero from encodeBlock's initial fill; decodeBlock refuses a block where these two bytes
// are anything else.
constexpr qsizetype ReservedOffset = 10;
constexpr qsizetype KeyIdOffset = 12;
constexpr qsizetype LengthOffset = 20;
constexpr qsizetype DigestOffset = 28;
constexpr qsizetype VersionOffset = 92;
constexpr qsizetype ProductOffset = 100;
// Each offset is the previous one plus that field's size: the digest at 28 takes 64 bytes, so the
// version starts at 92, its four 2-byte parts end at 100, and 32 product bytes reach 132.
static_assert(ProductOffset + ProductIdCapacity == BlockSize);
static_assert(sizeof(BlockMagic) - 1 == MagicSize && sizeof(EndMagic) - 1 == MagicSize);

template <typename T> void put(QByteArray &bytes, qsizetype offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

template <typename T> T get(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.data() + offset);
}
} // namespace

QString Version::text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

std::optional<Version> Version::parse(QStringView text)
{
    const auto pieces = text.split(u'.');
    if (pieces.size() != 4)
        return std::nullopt;
    Version version;
    for (int i = 0; i < 4; ++i) {
        const QStringView piece = pieces[i];
        if (piece.isEmpty() || piece.size() > 5 || (piece.size() > 1 && piece[0] == u'0'))
            return std::nullopt;
        for (QChar c : piece)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        const uint value = piece.toUInt();
        if (value > 0xFFFF)
            return std::nullopt;
        version.parts[i] = static_cast<std::uint16_t>(value);
    }
    return version;
}

bool isValidProductId(QByteArrayView productId)
{
    // A full 32 characters would leave no room for the NUL by which decodeBlock finds the end.
    if (productId.isEmpty() || productId.size() >= ProductIdCapacity)
        return false;
    for (char c : productId)
        if (c < '!' || c > '~')
            return false;
    return true;
}

QByteArray encodeBlock(const SignedBlock &block)
{
    // The zero fill also supplies the product id's padding, which decodeBlock insists on.
    QByteArray bytes(BlockSize, '\0');
    std::memcpy(bytes.data(), BlockMagic, MagicSize);
    put<quint16>(bytes, FormatOffset, FormatVersion);
    std::memcpy(bytes.data() + KeyIdOffset, block.keyId.constData(), KeyIdSize);
    put<quint64>(bytes, LengthOffset, block.payloadLength);
    std::memcpy(bytes.data() + DigestOffset, block.payloadSha512.constData(), Sha512Size);
    for (int i = 0; i < 4; ++i)
        put<quint16>(bytes, VersionOffset + 2 * i, block.version.parts[i]);
    std::memcpy(bytes.data() + ProductOffset, block.productId.constData(), block.productId.size());
    return bytes;
}

QByteArray keyIdOf(QByteArrayView blockBytes)
{
    return blockBytes.sliced(KeyIdOffset, KeyIdSize).toByteArray();
}

std::optional<SignedBlock> decodeBlock(QByteArrayView bytes)
{
    if (bytes.size() != BlockSize || bytes.first(MagicSize) != QByteArrayView(BlockMagic)
        || get<quint16>(bytes, FormatOffset) != FormatVersion || get<quint16>(bytes, ReservedOffset) != 0)
        return std::nullopt;
    SignedBlock block;
    block.keyId = keyIdOf(bytes);
    block.payloadLength = get<quint64>(bytes, LengthOffset);
    block.payloadSha512 = bytes.sliced(DigestOffset, Sha512Size).toByteArray();
    for (int i = 0; i < 4; ++i)
        block.version.parts[i] = get<quint16>(bytes, VersionOffset + 2 * i);
    // The product id is NUL-padded; everything after its first NUL must be NUL as well.
    const QByteArrayView product = bytes.sliced(ProductOffset, ProductIdCapacity);
    const qsizetype end = product.indexOf('\0');
    if (end < 0)
        return std::nullopt;
    for (qsizetype i = end; i < product.size(); ++i)
        if (product[i] != '\0')
            return std::nullopt;
    block.productId = product.first(end).toByteArray();
    if (!isValidProductId(block.productId))
        return std::nullopt;
    return block;
}

QByteArray signedMessage(QByteArrayView blockBytes)
{
    // The prefix goes in without its terminating NUL: 30 characters plus the 132-byte block give
    // 162 bytes.
    QByteArray message(DomainSeparation);
    message.append(blockBytes);
    return message;
}

QByteArray encodeTrailer(QByteArrayView blockBytes, QByteArrayView signature)
{
    QByteArray bytes;
    bytes.reserve(Size);
    bytes.append(blockBytes);
    bytes.append(signature);
    QByteArray length(4, '\0');
    put<quint32>(length, 0, static_cast<quint32>(Size));
    bytes.append(length);
    bytes.append(EndMagic, MagicSize);
    return bytes;
}

// Writes *parts only when it returns None. The end is checked first, so bytes without the end
// magic are Missing even if the block magic is wrong too.
ReadProblem splitTrailer(QByteArrayView bytes, Parts *parts)
{
    // The length field sits at 208 - 8 - 4 = 196, right after block and signature, and counts the
    // whole trailer, itself included.
    if (bytes.size() != Size || bytes.last(MagicSize) != QByteArrayView(EndMagic)
        || get<quint32>(bytes, Size - MagicSize - 4) != Size)
        return ReadProblem::Missing;
    if (bytes.first(MagicSize) != QByteArrayView(BlockMagic)
        || get<quint16>(bytes, FormatOffset) != FormatVersion)
        return ReadProblem::Unsupported;
    parts->blockBytes = bytes.first(BlockSize).toByteArray();
    parts->signature = bytes.sliced(BlockSize, SignatureSize).toByteArray();
    return ReadProblem::None;
}

} // namespace InstallerTrailer
