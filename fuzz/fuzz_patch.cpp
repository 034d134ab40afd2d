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
    const auto patch = ParsePatch(bytes);
    if (!patch)
        return 0;
    for (const PatchChange &change : patch->changes)
        if (change.payload.data() < bytes.data() || change.payload.data() + change.payload.size() > bytes.data() + size)
            std::abort();
    // Decoding costs the target's size on disk: large targets are the parser's alone.
    std::uint64_t total = 0;
    for (const ManifestFile &file : patch->target.files)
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
