// The patch parser and its application: an accepted patch keeps its payloads inside its
// bytes, and applying it to a small installed game writes nothing outside the staging
// folder and, when it succeeds, exactly the target's files there.
#include "FuzzScratch.h"
#include "platform/PathInside.h"
#include "updates/PatchApplier.h"

#include <QDir>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // The base manifest the seeds were made against; a patch for another base is refused.
    static const VersionManifest base = *ParseVersionManifest(
        "quorvel-version-manifest 1\nversion 1.0.0.0\nfiles 2\n"
        "755 7 0a2b3c4d 18b4a5a4b4d2b0bde0da6e3e1ddc0a0f4c3a4fd5bd8a6c0e0a1e3c1b2a5d6e7f Game.exe\n"
        "644 4 0b2c3d4e 2f0e1d2c3b4a59687766554433221100ffeeddccbbaa99887766554433221100 data/a.pak\n");
    const auto patch = ParsePatch(bytes, base);
    if (!patch)
        return 0;
    for (const PatchChange &change : patch->changes)
        if (change.payload.data() < bytes.data() || change.payload.data() + change.payload.size() > bytes.data() + size)
            std::abort();
    // Decoding costs the target's size on disk: large targets are the parser's alone.
    std::uint64_t total = 0;
    for (const VersionFile &file : patch->target.files)
        total += file.size;
    if (total > (1u << 20) || patch->target.files.size() > 256)
        return 0;

    const fs::path sandbox = QDir(FuzzScratch::Folder()).filePath(QStringLiteral("sandbox")).toStdString();
    FuzzScratch::EmptyFolder(QString::fromStdString(sandbox.string()));
    const fs::path installed = sandbox / "Game", staging = sandbox / "Game.staging";
    fs::create_directories(installed / "data");
    std::ofstream(installed / "Game.exe") << "program";
    std::ofstream(installed / "data" / "a.pak") << "pack";
    const PatchApplication result = ApplyPatch(*patch, patch->baseVersion, installed, staging);
    for (const auto &entry : fs::recursive_directory_iterator(sandbox))
        if (!IsPathInside(entry.path(), installed) && !IsPathInside(entry.path(), staging) && entry.path() != installed
            && entry.path() != staging)
            std::abort();
    if (result.outcome == PatchApplication::Outcome::Built) {
        const auto wrong = FilesNotAsInManifest(patch->target, staging);
        if (wrong.size() != result.filesToFetch.size())
            std::abort();
    } else if (fs::exists(staging)) {
        std::abort();
    }
    return 0;
}
