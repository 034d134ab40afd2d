// The service's list of patches: what the launcher accepts of it, and the route it picks from
// an installed version several versions behind.
#include "updates/PatchList.h"

#include <gtest/gtest.h>

namespace {

// 1.0 -> 1.1 -> 1.2 -> 1.3 with small steps, and direct patches from 1.0 of other sizes.
const std::vector<ListedPatch> Kept = {
    {"1.0.0.0", "1.1.0.0", 100}, {"1.1.0.0", "1.2.0.0", 200}, {"1.2.0.0", "1.3.0.0", 300},
    {"1.0.0.0", "1.2.0.0", 5000}, {"1.1.0.0", "1.3.0.0", 350},
};

std::string Route(const std::vector<ListedPatch> &route)
{
    std::string text;
    for (const ListedPatch &step : route)
        text += (text.empty() ? step.from : "") + ">" + step.to;
    return text;
}

} // namespace

TEST(PatchListTest, WrittenListReadsBack)
{
    const std::string text = WritePatchList(Kept);
    EXPECT_EQ(text.substr(0, 22), "1.0.0.0 1.1.0.0 100\n1.");
    EXPECT_EQ(ParsePatchList(text), Kept);
    EXPECT_EQ(ParsePatchList(""), std::vector<ListedPatch>{});
}

TEST(PatchListTest, HostileListsAreRefusedWhole)
{
    const std::string longest(MaxPatchListBytes - 100, 'x');
    std::string manyLines;
    for (std::size_t i = 0; i <= MaxListedPatches; ++i)
        manyLines += "1.0.0." + std::to_string(i % 60000) + " 2.0.0." + std::to_string(i / 60000) + " 1\n";
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"no final newline", "1.0.0.0 1.1.0.0 100"},
        {"a blank line", "1.0.0.0 1.1.0.0 100\n\n"},
        {"two fields", "1.0.0.0 1.1.0.0\n"},
        {"four fields", "1.0.0.0 1.1.0.0 100 7\n"},
        {"a tab", "1.0.0.0\t1.1.0.0 100\n"},
        {"a version of three numbers", "1.0.0 1.1.0.0 100\n"},
        {"a version over 65535", "1.0.0.0 1.65536.0.0 100\n"},
        {"a path in the version", "../../x 1.1.0.0 100\n"},
        {"a patch backwards", "1.1.0.0 1.0.0.0 100\n"},
        {"a patch to itself", "1.1.0.0 1.1.0.0 100\n"},
        {"a negative size", "1.0.0.0 1.1.0.0 -1\n"},
        {"a size with a sign", "1.0.0.0 1.1.0.0 +1\n"},
        {"a size with leading zeros", "1.0.0.0 1.1.0.0 0100\n"},
        {"a size over 2^53", "1.0.0.0 1.1.0.0 9007199254740993\n"},
        {"a size over 2^64", "1.0.0.0 1.1.0.0 99999999999999999999999\n"},
        {"a size in hex", "1.0.0.0 1.1.0.0 0x10\n"},
        {"a NUL", std::string("1.0.0.0 1.1.0.0 1\0\n", 18)},
        {"a carriage return", "1.0.0.0 1.1.0.0 100\r\n"},
        {"a patch listed twice", "1.0.0.0 1.1.0.0 100\n1.0.0.0 1.1.0.0 90\n"},
        {"too long", "1.0.0.0 1.1.0.0 1\n" + longest + longest},
        {"too many lines", manyLines},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_EQ(ParsePatchList(c.text, &error), std::nullopt) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_TRUE(ParsePatchList("1.0.0.0 1.1.0.0 9007199254740992\n")) << "2^53 is the largest size";
}

TEST(PatchListTest, RouteIsTheDirectPatchElseTheCheapestChainBelowTheEntryLayer)
{
    const struct {
        const char *what;
        std::vector<ListedPatch> list;
        std::string from, to;
        std::uint64_t entryLayer;
        std::string route; // "" for the entry layer
    } cases[] = {
        {"two behind, a direct patch even dearer than the chain", Kept, "1.0.0.0", "1.2.0.0", 100000,
         "1.0.0.0>1.2.0.0"},
        {"two behind without a direct patch: the chain", Kept, "1.1.0.0", "1.3.0.0", 100000, "1.1.0.0>1.3.0.0"},
        {"three behind: the cheapest of the chains", Kept, "1.0.0.0", "1.3.0.0", 100000, "1.0.0.0>1.1.0.0>1.3.0.0"},
        {"a chain dearer than the entry layer", Kept, "1.0.0.0", "1.3.0.0", 449, ""},
        {"a chain as dear as the entry layer", Kept, "1.0.0.0", "1.3.0.0", 450, ""},
        {"a chain just below the entry layer", Kept, "1.0.0.0", "1.3.0.0", 451, "1.0.0.0>1.1.0.0>1.3.0.0"},
        {"no chain leads from the installed version", Kept, "1.0.5.0", "1.3.0.0", 100000, ""},
        {"a chain past the target is not taken", {{"1.0.0.0", "1.4.0.0", 1}, {"1.4.0.0", "1.3.0.0", 1}},
         "1.0.0.0", "1.3.0.0", 100000, ""},
        {"versions compare as numbers, not text",
         {{"1.0.0.9", "1.0.0.10", 10}, {"1.0.0.10", "1.0.0.11", 10}, {"1.0.0.9", "1.0.0.100", 1}},
         "1.0.0.9", "1.0.0.11", 100000, "1.0.0.9>1.0.0.10>1.0.0.11"},
        {"an empty list", {}, "1.0.0.0", "1.1.0.0", 100000, ""},
        {"the installed version is the target", Kept, "1.1.0.0", "1.1.0.0", 100000, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Route(ChoosePatchRoute(c.list, c.from, c.to, c.entryLayer)), c.route) << c.what;
}

TEST(PatchListTest, ChainsAreBoundedInSteps)
{
    std::vector<ListedPatch> steps;
    for (unsigned i = 0; i < MaxPatchChainSteps + 1; ++i)
        steps.push_back({"1.0.0." + std::to_string(i), "1.0.0." + std::to_string(i + 1), 1});
    EXPECT_TRUE(ChoosePatchRoute(steps, "1.0.0.0", "1.0.0." + std::to_string(MaxPatchChainSteps), 1000).size()
                == MaxPatchChainSteps);
    EXPECT_TRUE(ChoosePatchRoute(steps, "1.0.0.0", "1.0.0." + std::to_string(MaxPatchChainSteps + 1), 1000).empty());
}
