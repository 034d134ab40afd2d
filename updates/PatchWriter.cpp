#include "updates/PatchWriter.h"

#include "platform/PosixFile.h"
#include "updates/MappedFile.h"
#include "updates/PatchFormat.h"

#include <zstd.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>

namespace {

struct CctxFree {
    void operator()(ZSTD_CCtx *context) const { ZSTD_freeCCtx(context); }
};

constexpr std::size_t LargeReference = std::size_t(16) << 20;

MappedFile MapOrThrow(const std::filesystem::path &path)
{
    auto mapped = MappedFile::open(path);
    if (!mapped)
        throw std::runtime_error("Cannot read " + path.string() + ".");
    return std::move(*mapped);
}

void WriteOrThrow(int fd, std::string_view data, const std::filesystem::path &path)
{
    if (!PosixFile::writeAll(fd, QByteArrayView(data.data(), qsizetype(data.size()))))
        throw std::runtime_error("Cannot write " + path.string() + ": " + PosixFile::lastError().toStdString());
}

// Compresses `data` (with `reference` as the frame's prefix when not empty) to the end of
// `out`; returns the frame's length.
std::uint64_t CompressTo(int out, const std::filesystem::path &outPath, std::string_view data, std::string_view reference,
                         int level)
{
    const std::unique_ptr<ZSTD_CCtx, CctxFree> context(ZSTD_createCCtx());
    const auto check = [](std::size_t result) {
        if (ZSTD_isError(result))
            throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(result));
    };
    check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level));
    check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 0)); // the manifest's SHA-256 checks the result
    check(ZSTD_CCtx_setPledgedSrcSize(context.get(), data.size()));
    if (!reference.empty()) {
        // zstd 1.5.4's optimal parsers (levels 16 and up) miss the matches of a large reference
        // (measured: 300 MB of a 512 MB file with one 54-byte edit sent literally); the
        // strongest level below them finds them all, at the same size on small files.
        if (reference.size() > LargeReference)
            check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, std::min(level, 15)));
        check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_enableLongDistanceMatching, 1));
        check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, PatchWindowLog(reference.size(), data.size())));
        check(ZSTD_CCtx_refPrefix(context.get(), reference.data(), reference.size()));
    }
    std::string buffer(ZSTD_CStreamOutSize() * 8, '\0');
    ZSTD_inBuffer input{data.data(), data.size(), 0};
    std::uint64_t written = 0;
    for (std::size_t left = 1; left != 0;) {
        ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
        left = ZSTD_compressStream2(context.get(), &output, &input, ZSTD_e_end);
        check(left);
        WriteOrThrow(out, std::string_view(buffer.data(), output.pos), outPath);
        written += output.pos;
    }
    return written;
}

} // namespace

void WritePatch(const PatchSource &base, const PatchSource &target, const std::filesystem::path &patchFile, int level)
{
    // Payloads go to a file of their own first: the head, which names their lengths, comes first.
    const std::filesystem::path payloadPath = patchFile.string() + ".payloads";
    const PosixFile::Fd payloads(::open(payloadPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!payloads.isOpen())
        throw std::runtime_error("Cannot create " + payloadPath.string() + ".");
    struct Unlink {
        std::filesystem::path path;
        ~Unlink() { ::unlink(path.c_str()); }
    } payloadRemoval{payloadPath};

    std::vector<PatchChange> changes;
    std::vector<std::uint64_t> lengths;
    for (const VersionFile &file : target.manifest.files) {
        const VersionFile *old = base.manifest.find(file.path);
        if (old && old->size == file.size && old->sha256 == file.sha256)
            continue; // unchanged; a new mode alone is the target manifest's to say
        const MappedFile now = MapOrThrow(target.folder / file.path);
        PatchChange change{PatchChangeKind::Whole, file.path, 0, {}, {}};
        std::uint64_t length = 0;
        if (old && old->size > 0) {
            const MappedFile before = MapOrThrow(base.folder / old->path);
            change.kind = PatchChangeKind::Delta;
            change.baseSize = old->size;
            change.baseSha256 = old->sha256;
            length = CompressTo(payloads.get(), payloadPath, now.bytes(), before.bytes(), level);
        } else {
            length = CompressTo(payloads.get(), payloadPath, now.bytes(), {}, level);
        }
        changes.push_back(std::move(change));
        lengths.push_back(length);
    }
    for (const VersionFile &old : base.manifest.files)
        if (!target.manifest.find(old.path)) {
            changes.push_back({PatchChangeKind::Removed, old.path, 0, {}, {}});
            lengths.push_back(0);
        }

    const std::string head = WritePatchHead(base.manifest, target.manifest, changes, lengths);
    const std::filesystem::path partial = patchFile.string() + ".partial";
    const PosixFile::Fd out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.isOpen())
        throw std::runtime_error("Cannot create " + partial.string() + ".");
    try {
        WriteOrThrow(out.get(), head, partial);
        const MappedFile body = MapOrThrow(payloadPath);
        WriteOrThrow(out.get(), body.bytes(), partial);
        if (::fsync(out.get()) != 0 || ::rename(partial.c_str(), patchFile.c_str()) != 0)
            throw std::runtime_error("Cannot write " + patchFile.string() + ": " + PosixFile::lastError().toStdString());
    } catch (...) {
        ::unlink(partial.c_str());
        throw;
    }
}
