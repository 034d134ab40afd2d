#include "updates/PatchList.h"

#include "updates/VersionNumbers.h"

#include <charconv>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr std::uint64_t MaxListedBytes = std::uint64_t(1) << 53;

bool Refuse(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

std::string WritePatchList(const std::vector<ListedPatch> &patches)
{
    std::string text;
    for (const ListedPatch &patch : patches)
        text += patch.from + ' ' + patch.to + ' ' + std::to_string(patch.bytes) + '\n';
    return text;
}

std::optional<std::vector<ListedPatch>> ParsePatchList(std::string_view text, std::string *error)
{
    if (text.size() > MaxPatchListBytes)
        return Refuse(error, "the list is longer than " + std::to_string(MaxPatchListBytes) + " bytes"), std::nullopt;
    if (!text.empty() && text.back() != '\n')
        return Refuse(error, "the last line has no newline"), std::nullopt;
    std::vector<ListedPatch> patches;
    std::set<std::pair<std::string, std::string>> seen;
    std::size_t line = 0;
    while (!text.empty()) {
        ++line;
        const std::string where = "line " + std::to_string(line) + ": ";
        if (patches.size() == MaxListedPatches)
            return Refuse(error, "more than " + std::to_string(MaxListedPatches) + " patches"), std::nullopt;
        const std::size_t end = text.find('\n');
        const std::string_view row = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t first = row.find(' '), second = row.find(' ', first == row.npos ? row.npos : first + 1);
        if (first == row.npos || second == row.npos || row.find(' ', second + 1) != row.npos)
            return Refuse(error, where + "not three fields"), std::nullopt;
        const std::string_view from = row.substr(0, first), to = row.substr(first + 1, second - first - 1),
                               size = row.substr(second + 1);
        const auto fromNumber = ParseGameVersion(from), toNumber = ParseGameVersion(to);
        if (!fromNumber || !toNumber)
            return Refuse(error, where + "a version is not four numbers"), std::nullopt;
        if (!(*fromNumber < *toNumber))
            return Refuse(error, where + "the patch does not lead to a newer version"), std::nullopt;
        std::uint64_t bytes = 0;
        const auto [stop, failed] = std::from_chars(size.data(), size.data() + size.size(), bytes);
        if (size.empty() || failed != std::errc() || stop != size.data() + size.size() || bytes > MaxListedBytes
            || (size.size() > 1 && size.front() == '0'))
            return Refuse(error, where + "the size is not a number of bytes"), std::nullopt;
        if (!seen.emplace(std::string(from), std::string(to)).second)
            return Refuse(error, where + "the patch is listed twice"), std::nullopt;
        patches.push_back({std::string(from), std::string(to), bytes});
    }
    return patches;
}

std::vector<ListedPatch> ChoosePatchRoute(const std::vector<ListedPatch> &patches, std::string_view installed,
                                          std::string_view target, std::uint64_t entryLayerBytes)
{
    for (const ListedPatch &patch : patches)
        if (patch.from == installed && patch.to == target)
            return {patch};
    const auto installedNumber = ParseGameVersion(installed), targetNumber = ParseGameVersion(target);
    if (!installedNumber || !targetNumber || !(*installedNumber < *targetNumber))
        return {};
    // Every patch goes forward, so the versions in order are a topological order: the cheapest
    // route to each is settled once every patch into it was seen. Ties go to fewer steps.
    std::map<VersionNumbers, std::string> versions;
    for (const ListedPatch &patch : patches)
        for (const std::string *version : {&patch.from, &patch.to})
            if (const auto number = ParseGameVersion(*version); number && *installedNumber <= *number && *number <= *targetNumber)
                versions.emplace(*number, *version);
    struct Best {
        std::uint64_t bytes = std::numeric_limits<std::uint64_t>::max();
        std::size_t steps = 0;
        const ListedPatch *last = nullptr;
    };
    std::map<std::string, Best, std::less<>> best;
    best[std::string(installed)] = {0, 0, nullptr};
    std::multimap<std::string, const ListedPatch *, std::less<>> outOf;
    for (const ListedPatch &patch : patches)
        outOf.emplace(patch.from, &patch);
    for (const auto &[number, version] : versions) {
        const auto reached = best.find(version);
        if (reached == best.end() || reached->second.steps >= MaxPatchChainSteps)
            continue;
        const Best here = reached->second;
        const auto [begin, end] = outOf.equal_range(version);
        for (auto it = begin; it != end; ++it) {
            const ListedPatch &patch = *it->second;
            const auto toNumber = ParseGameVersion(patch.to);
            if (!toNumber || *targetNumber < *toNumber)
                continue;
            const std::uint64_t bytes = here.bytes + patch.bytes; // each at most 2^53, 32 steps: no overflow
            Best &there = best[patch.to];
            if (bytes < there.bytes || (bytes == there.bytes && here.steps + 1 < there.steps))
                there = {bytes, here.steps + 1, &patch};
        }
    }
    const auto arrived = best.find(target);
    if (arrived == best.end() || arrived->second.bytes >= entryLayerBytes)
        return {};
    std::vector<ListedPatch> route(arrived->second.steps);
    std::string at(target);
    for (std::size_t i = route.size(); i-- > 0;) {
        const ListedPatch *step = best[at].last;
        route[i] = *step;
        at = step->from;
    }
    return route;
}
