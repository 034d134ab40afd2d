// Size, CRC-32 and SHA-256 of a game file, read once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 fed piece by piece (OpenSSL's EVP).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void add(const void *data, std::size_t size);
    Sha256Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

Sha256Digest Sha256Of(const void *data, std::size_t size);
std::string HexOf(const Sha256Digest &digest);
std::optional<Sha256Digest> Sha256FromHex(std::string_view hex);

struct FileDigest {
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;
    Sha256Digest sha256{};
};

// The digest of the regular file open as `fd`, read from its start; nothing on a read error.
std::optional<FileDigest> DigestOfOpenFile(int fd);
// The digest of a regular file; nothing when it is missing, a link or unreadable.
std::optional<FileDigest> DigestOfFile(const std::filesystem::path &path);
