// The byte figures of the update bench for one new version, from the two folders and the
// version's update archive:
//   bench_update_figures OLD_DIR NEW_DIR UPDATE_ZIP CHANGED_LIST
// prints "name value" lines: the files changed or added, what a 1 MiB-chunk scheme fetches
// (chunks of changed files whose bytes no chunk of the old version has, each zstd -3 as such
// stores send them), what the entry layer fetches (changed entries with their local headers,
// and the central directory) and the whole archive; writes the changed files' paths to
// CHANGED_LIST for the per-file differ.
#include "updates/MappedFile.h"
#include "updates/VersionManifest.h"

#include <zip.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t Chunk = 1 << 20;

// The central directory's size, from the end of central directory record (ZIP64's when set).
std::uint64_t CentralDirectorySize(std::string_view archive)
{
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | std::uint8_t(archive[at + std::size_t(i)]);
        return v;
    };
    const auto u64 = [&](std::size_t at) { return std::uint64_t(u32(at)) | std::uint64_t(u32(at + 4)) << 32; };
    for (std::size_t at = archive.size() - 22;; --at) {
        if (u32(at) == 0x06054b50) {
            std::uint64_t size = u32(at + 12) + (archive.size() - at);
            if (u32(at + 12) == 0xffffffff && at >= 20 && u32(at - 20) == 0x07064b50) {
                const std::size_t record = std::size_t(u64(at - 20 + 8));
                size = u64(record + 40) + (archive.size() - record);
            }
            return size;
        }
        if (at == 0 || archive.size() - at > 70000)
            return 0;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_update_figures OLD_DIR NEW_DIR UPDATE_ZIP CHANGED_LIST\n");
        return 2;
    }
    const fs::path oldDir = argv[1], newDir = argv[2];
    const VersionManifest before = ManifestOfFolder(oldDir, "1.0.0.0");
    const VersionManifest after = ManifestOfFolder(newDir, "1.1.0.0");

    std::set<Sha256Digest> oldChunks;
    for (const VersionFile &file : before.files) {
        const auto mapped = MappedFile::open(oldDir / file.path);
        for (std::size_t at = 0; at < file.size; at += Chunk)
            oldChunks.insert(Sha256Of(mapped->bytes().data() + at, std::min<std::size_t>(Chunk, file.size - at)));
    }
    std::ofstream changedList(argv[4]);
    std::uint64_t changedFiles = 0, changedBytes = 0, chunkBytes = 0;
    std::string compressed(ZSTD_compressBound(Chunk), '\0');
    for (const VersionFile &file : after.files) {
        const VersionFile *old = before.find(file.path);
        if (old && old->sha256 == file.sha256)
            continue;
        ++changedFiles;
        changedBytes += file.size;
        changedList << file.path << "\n";
        const auto mapped = MappedFile::open(newDir / file.path);
        for (std::size_t at = 0; at < file.size; at += Chunk) {
            const char *chunk = mapped->bytes().data() + at;
            const std::size_t size = std::min<std::size_t>(Chunk, file.size - at);
            if (!oldChunks.count(Sha256Of(chunk, size)))
                chunkBytes += ZSTD_compress(compressed.data(), compressed.size(), chunk, size, 3);
        }
    }

    // The entry layer takes an entry from the installed game when its name, size and CRC-32
    // are the old manifest's, and fetches the others (local header, name and data).
    const auto archive = MappedFile::open(argv[3]);
    int error = 0;
    zip_t *zip = zip_open(argv[3], ZIP_RDONLY, &error);
    if (!archive || !zip) {
        std::fprintf(stderr, "bench_update_figures: cannot read %s\n", argv[3]);
        return 1;
    }
    std::uint64_t entryBytes = CentralDirectorySize(archive->bytes());
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        const VersionFile *old = before.find(stat.name);
        if (!old || old->size != stat.size || old->crc32 != stat.crc)
            entryBytes += stat.comp_size + 30 + strlen(stat.name);
    }
    zip_close(zip);
    std::printf("changed_files %llu\nchanged_bytes %llu\nchunk_bytes %llu\nentry_bytes %llu\narchive_bytes %llu\n",
                static_cast<unsigned long long>(changedFiles), static_cast<unsigned long long>(changedBytes),
                static_cast<unsigned long long>(chunkBytes), static_cast<unsigned long long>(entryBytes),
                static_cast<unsigned long long>(archive->bytes().size()));
    return 0;
}
