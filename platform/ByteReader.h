// Bounds-checked reads of little- or big-endian integers from a byte buffer: every read
// that would leave the buffer reports failure instead of reading past it.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

class ByteReader {
public:
    explicit ByteReader(const QByteArray &data, bool bigEndian = false)
        : m_data(data), m_bigEndian(bigEndian) {}

    qsizetype size() const { return m_data.size(); }
    bool contains(std::uint64_t offset, std::uint64_t length) const
    {
        const auto total = static_cast<std::uint64_t>(m_data.size());
        // Subtracting instead of adding offset and length keeps a huge offset from wrapping round
        // to a small sum. With 10 bytes, offset 8 and length 4 fail because 4 is more than the 2
        // left.
        return offset <= total && length <= total - offset;
    }

    std::optional<std::uint16_t> u16(std::uint64_t offset) const { return read<std::uint16_t>(offset); }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const { return read<std::uint32_t>(offset); }
    std::optional<std::uint64_t> u64(std::uint64_t offset) const { return read<std::uint64_t>(offset); }

private:
    template <typename T>
    std::optional<T> read(std::uint64_t offset) const
    {
        if (!contains(offset, sizeof(T)))
            return std::nullopt;
        const auto *bytes = reinterpret_cast<const unsigned char *>(m_data.constData()) + offset;
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The bytes 12 34 (hex) give 0x3412 in little-endian order and 0x1234 in big-endian
            // order, where the first byte gets the largest shift.
            const std::size_t shift = m_bigEndian ? (sizeof(T) - 1 - i) * 8 : i * 8;
            value |= static_cast<T>(static_cast<T>(bytes[i]) << shift);
        }
        return value;
    }

    // A reference, not a copy: the buffer must outlive the reader and must not be a temporary.
    const QByteArray &m_data;
    bool m_bigEndian;
};
