// The service's list of patches, and the route picked from what it lists.
#include "updates/PatchList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto patches = ParsePatchList(text);
    if (!patches)
        return 0;
    // A list that parses writes back as the same text.
    if (WritePatchList(*patches) != text)
        std::abort();
    if (patches->empty())
        return 0;
    const auto route = ChoosePatchRoute(*patches, patches->front().from, patches->back().to, std::uint64_t(1) << 60);
    // A route is a chain of listed patches from the one version to the other.
    std::string at = patches->front().from;
    for (const ListedPatch &step : route) {
        if (step.from != at)
            std::abort();
        at = step.to;
    }
    if (!route.empty() && at != patches->back().to)
        std::abort();
    return 0;
}
