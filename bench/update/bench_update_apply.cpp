// The launcher's side of the update bench, as a program that can be killed at any moment:
//   bench_update_apply apply GAME PATCH BASE_MANIFEST
//                                                 recover, apply the patch into GAME.staging,
//                                                 check it whole, switch it in
//   bench_update_apply check GAME OLD_MANIFEST NEW_MANIFEST
//                                                 recover, then print "old" or "new" when GAME
//                                                 holds that version's files exactly, else "mix"
#include "platform/FolderSwitch.h"
#include "updates/MappedFile.h"
#include "updates/PatchApplier.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace {

std::optional<VersionManifest> ReadManifest(const char *path)
{
    const auto mapped = MappedFile::open(path);
    return mapped ? ParseVersionManifest(mapped->bytes()) : std::nullopt;
}

// The game's own files are exactly the manifest's: every listed file as listed, and no file
// of the other version's manifest that this one does not hold.
bool HoldsExactly(const fs::path &game, const VersionManifest &version, const VersionManifest &other)
{
    if (!FilesNotAsInManifest(version, game).empty())
        return false;
    for (const VersionFile &file : other.files)
        if (!version.find(file.path) && fs::exists(fs::symlink_status(game / file.path)))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "apply" && argc == 5) {
        const auto base = ReadManifest(argv[4]);
        const fs::path game = argv[2];
        const auto start = std::chrono::steady_clock::now();
        RecoverInterruptedSwitch(game);
        const auto mapped = MappedFile::open(argv[3]);
        const auto patch = mapped && base ? ParsePatch(mapped->bytes(), *base) : std::nullopt;
        if (!patch) {
            std::fprintf(stderr, "bench_update_apply: not a patch\n");
            return 1;
        }
        const PatchApplication applied = ApplyPatch(*patch, base->version, game, StagingFolderOf(game));
        if (applied.outcome != PatchApplication::Outcome::Built || !applied.filesToFetch.empty()
            || !FilesNotAsInManifest(patch->target, StagingFolderOf(game)).empty()) {
            std::fprintf(stderr, "bench_update_apply: not built: %s\n", applied.error.c_str());
            return 1;
        }
        const SwitchResult switched = SwitchToStaged(game);
        if (!switched.switched) {
            std::fprintf(stderr, "bench_update_apply: %s\n", switched.error.c_str());
            return 1;
        }
        std::printf("applied %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return 0;
    }
    if (command == "check" && argc == 5) {
        const fs::path game = argv[2];
        RecoverInterruptedSwitch(game);
        const auto before = ReadManifest(argv[3]), after = ReadManifest(argv[4]);
        if (!before || !after)
            return 2;
        std::puts(HoldsExactly(game, *before, *after) ? "old" : HoldsExactly(game, *after, *before) ? "new" : "mix");
        return 0;
    }
    std::fprintf(stderr, "usage: bench_update_apply apply GAME PATCH BASE_MANIFEST | check GAME OLD_MANIFEST NEW_MANIFEST\n");
    return 2;
}
