// The reader of a game's manifest: whatever the text, it returns; an accepted manifest holds
// only names inside the game folder, and writing it out reads back the same.
#include "library/GameManifest.h"
#include "platform/PathInside.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    auto read = ReadManifest(text);
    const auto *manifest = std::get_if<GameManifest>(&read);
    if (!manifest)
        return 0;
    const std::filesystem::path root("/scratch/game");
    for (const ManifestFile &file : manifest->Files) {
        if (!IsPathInside((root / file.Path).lexically_normal(), root) || file.Archive >= manifest->Archives.size())
            std::abort();
    }
    auto again = ReadManifest(WriteManifest(*manifest));
    if (!std::holds_alternative<GameManifest>(again) || std::get<GameManifest>(again) != *manifest)
        std::abort();
    return 0;
}
