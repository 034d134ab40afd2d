// The check of archive entry names: an accepted name stays inside the target folder.
#include "library/EntryNameCheck.h"
#include "platform/PathInside.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char *>(data), size);
    if (RefuseEntryName(name))
        return 0;
    const std::filesystem::path root("/scratch/game");
    const std::filesystem::path target = (root / std::string(name)).lexically_normal();
    if (!IsPathInside(target, root))
        std::abort();
    return 0;
}
