// The list of patches the service keeps for a game (download/<Folder>.V), one line per patch:
//   <from version> <to version> <bytes>\n
// Read before any patch, so that a player several versions behind fetches the cheapest way:
// the direct patch, else a chain of patches when it costs less than the changed entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ListedPatch {
    std::string from, to;
    std::uint64_t bytes = 0;
    bool operator==(const ListedPatch &) const = default;
};

// A list is small: a longer text, or one with more lines, is refused whole.
constexpr std::size_t MaxPatchListBytes = 256 * 1024;
constexpr std::size_t MaxListedPatches = 4096;
// A chain longer than this is never worth its round trips.
constexpr std::size_t MaxPatchChainSteps = 32;

std::string WritePatchList(const std::vector<ListedPatch> &patches);
// Nothing for a text that is not such a list (a version that is not four numbers, a patch that
// does not go forward, a size over 2^53, a line twice, blanks, no final newline, too long).
std::optional<std::vector<ListedPatch>> ParsePatchList(std::string_view text, std::string *error = nullptr);

// The patches to apply, in order, from `installed` to `target`: the direct one when listed, else
// the chain with the least summed bytes when that sum is below `entryLayerBytes`; nothing when
// neither (the entry layer is cheaper or no chain leads there).
std::vector<ListedPatch> ChoosePatchRoute(const std::vector<ListedPatch> &patches, std::string_view installed,
                                          std::string_view target, std::uint64_t entryLayerBytes);
