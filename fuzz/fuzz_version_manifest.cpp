// The version manifest parser: an accepted manifest names only paths inside a game folder,
// and writes back to text that parses to the same manifest.
#include "platform/PathInside.h"
#include "updates/VersionManifest.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto manifest = ParseVersionManifest(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!manifest)
        return 0;
    const std::filesystem::path root("/scratch/game");
    for (const VersionFile &file : manifest->files)
        if (!IsPathInside((root / file.path).lexically_normal(), root) || file.mode > 0777)
            std::abort();
    const auto again = ParseVersionManifest(WriteVersionManifest(*manifest));
    if (!again || !(*again == *manifest))
        std::abort();
    return 0;
}
