// The signature trailer appended to a launcher installer. The layout is documented in
// README.md ("Installer signatures"); every integer is little-endian.
//
//   signed block (132 bytes) | Ed25519 signature (64) | trailer length u32 (208) | "QVSIGEND"
//
// The signature covers DomainSeparation followed by the 132 bytes of the signed block.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

namespace InstallerTrailer {

inline constexpr qsizetype BlockSize = 132;
inline constexpr qsizetype SignatureSize = 64;
inline constexpr qsizetype Size = BlockSize + SignatureSize + 4 + 8;
inline constexpr qsizetype KeyIdSize = 8;
inline constexpr qsizetype Sha512Size = 64;
inline constexpr qsizetype ProductIdCapacity = 32;
inline constexpr std::uint16_t FormatVersion = 1;
inline constexpr char BlockMagic[] = "QVSIGBLK";
inline constexpr char EndMagic[] = "QVSIGEND";
inline constexpr char DomainSeparation[] = "Quorvel installer signature v1";

// An installer version: four 16-bit parts, written as text like "1.0.0.2".
struct Version {
    std::array<std::uint16_t, 4> parts{};

    QString text() const;
    // Accepts exactly four decimal parts of 0..65535 without leading zeros or signs.
    static std::optional<Version> parse(QStringView text);
    bool operator==(const Version &) const = default;
    // Part by part, most significant first: 1.0.0.10 is newer than 1.0.0.9.
    auto operator<=>(const Version &) const = default;
};

struct SignedBlock {
    QByteArray keyId;           // KeyIdSize bytes: the start of SHA-256 of the public key
    quint64 payloadLength = 0;  // bytes of the installer before the trailer
    QByteArray payloadSha512;   // Sha512Size bytes
    Version version;
    QByteArray productId;       // 1..31 printable ASCII characters
};

// A trailer split into its parts; the block is kept as the exact bytes that were signed.
struct Parts {
    QByteArray blockBytes;
    QByteArray signature;
};

enum class ReadProblem {
    None,
    Missing,      // no end magic at the very end, or a wrong trailer length
    Unsupported,  // block magic or format version unknown
};

// Encodes a block; the caller makes sure the key id, digest and product id are well formed.
QByteArray encodeBlock(const SignedBlock &block);
// The key id of a signed block; readable before the signature is checked (it only picks a key).
QByteArray keyIdOf(QByteArrayView blockBytes);
// Decodes the signed block; only call on bytes whose signature has been checked.
std::optional<SignedBlock> decodeBlock(QByteArrayView blockBytes);
// The bytes the signature covers.
QByteArray signedMessage(QByteArrayView blockBytes);
QByteArray encodeTrailer(QByteArrayView blockBytes, QByteArrayView signature);
// Splits the last Size bytes of a file into block and signature, checking the framing.
ReadProblem splitTrailer(QByteArrayView trailerBytes, Parts *parts);
// Whether a product id fits the block: 1..31 printable ASCII characters.
bool isValidProductId(QByteArrayView productId);

} // namespace InstallerTrailer
