#include "updates/FileDigest.h"

#include "platform/PosixFile.h"

#include <libdeflate.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

struct Sha256::Context {
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>())
{
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() = default;

void Sha256::add(const void *data, std::size_t size)
{
    EVP_DigestUpdate(context_->md, data, size);
}

Sha256Digest Sha256::finish()
{
    Sha256Digest digest{};
    unsigned length = 0;
    EVP_DigestFinal_ex(context_->md, digest.data(), &length);
    return digest;
}

Sha256Digest Sha256Of(const void *data, std::size_t size)
{
    Sha256 sha;
    sha.add(data, size);
    return sha.finish();
}

std::string HexOf(const Sha256Digest &digest)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 15]);
    }
    return text;
}

std::optional<Sha256Digest> Sha256FromHex(std::string_view hex)
{
    Sha256Digest digest{};
    if (hex.size() != digest.size() * 2)
        return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1; // lower case only: one spelling per digest
    };
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = std::uint8_t(high << 4 | low);
    }
    return digest;
}

std::optional<FileDigest> DigestOfOpenFile(int fd)
{
    FileDigest digest;
    Sha256 sha;
    std::vector<unsigned char> buffer(1 << 20);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        sha.add(buffer.data(), std::size_t(got));
        digest.crc32 = std::uint32_t(libdeflate_crc32(digest.crc32, buffer.data(), std::size_t(got)));
        offset += got;
        digest.size += std::uint64_t(got);
    }
    digest.sha256 = sha.finish();
    return digest;
}

std::optional<FileDigest> DigestOfFile(const std::filesystem::path &path)
{
    const PosixFile::Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return DigestOfOpenFile(file.get());
}
