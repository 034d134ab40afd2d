// The version manifest: what a folder holds, written and read back; hostile text refused.
#include "GameTree.h"

#include "updates/VersionManifest.h"

#include <gtest/gtest.h>

namespace {

const std::string Sha(64, 'a');

std::string Manifest(const std::string &lines, const std::string &count = "")
{
    std::size_t files = 0;
    for (char c : lines)
        files += c == '\n';
    return "quorvel-version-manifest 1\nversion 1.2.0.0\nfiles " + (count.empty() ? std::to_string(files) : count)
           + "\n" + lines;
}

std::string Line(const std::string &path, const std::string &size = "3", const std::string &mode = "644",
                 const std::string &crc = "0000abcd", const std::string &sha = Sha)
{
    return mode + " " + size + " " + crc + " " + sha + " " + path + "\n";
}

// Seventeen files of the largest size: one more than the bound of the sum allows.
std::string SeventeenLargestFiles()
{
    std::string lines;
    for (char name = 'a'; name < 'a' + 17; ++name)
        lines += Line(std::string(1, name), std::to_string(MaxVersionFileSize));
    return lines;
}

} // namespace

TEST(VersionManifest, FolderRoundTripsWithSizesDigestsAndModes)
{
    ScratchFolder scratch;
    const Tree tree = {{"Game.exe", {Pattern(5000, 1), 0755}},
                       {"data/levels.pak", {Pattern(70000, 2), 0644}},
                       {"data/empty", {"", 0600}},
                       {"name with spaces.txt", {"hello", 0644}}};
    WriteTree(scratch.path(), tree);
    const VersionManifest manifest = ManifestOfFolder(scratch.path(), "1.0.0.3");
    ASSERT_EQ(manifest.files.size(), tree.size());
    const VersionFile *game = manifest.find("Game.exe");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->size, 5000u);
    EXPECT_EQ(game->mode, 0755u);
    EXPECT_EQ(game->sha256, Sha256Of(tree.at("Game.exe").bytes.data(), 5000));
    EXPECT_EQ(manifest.find("data/empty")->size, 0u);
    EXPECT_EQ(manifest.find("data"), nullptr);

    std::string error;
    const auto parsed = ParseVersionManifest(WriteVersionManifest(manifest), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, manifest);
}

TEST(VersionManifest, FolderWithALinkIsNotPublished)
{
    ScratchFolder scratch;
    WriteTree(scratch.path(), {{"Game.exe", {"x", 0755}}});
    std::filesystem::create_symlink("/etc/passwd", scratch.path() / "passwd");
    EXPECT_THROW(ManifestOfFolder(scratch.path(), "1.0.0.0"), std::runtime_error);
}

TEST(VersionManifest, HostileTextIsRefused)
{
    struct Case {
        const char *what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"other header", "quorvel-version-manifest 2\nversion 1.0.0.0\nfiles 0\n"},
        {"version of three numbers", "quorvel-version-manifest 1\nversion 1.0.0\nfiles 0\n"},
        {"version part too large", "quorvel-version-manifest 1\nversion 1.0.0.65536\nfiles 0\n"},
        {"no final newline", Manifest(Line("a")).substr(0, Manifest(Line("a")).size() - 1)},
        {"count above the lines", Manifest(Line("a"), "2")},
        {"count below the lines", Manifest(Line("a") + Line("b"), "1")},
        {"count beyond any text", Manifest("", "999999")},
        {"count beyond the bound", Manifest("", "1000001")},
        {"negative count", Manifest("", "-1")},
        {"absolute path", Manifest(Line("/etc/passwd"))},
        {"parent component", Manifest(Line("data/../../x"))},
        {"backslash", Manifest(Line("data\\x"))},
        {"drive letter", Manifest(Line("C:x"))},
        {"control character", Manifest(Line(std::string("a\rb")))},
        {"folder name", Manifest(Line("data/"))},
        {"empty path", Manifest(Line(""))},
        {"path twice", Manifest(Line("a") + Line("a"))},
        {"out of order", Manifest(Line("b") + Line("a"))},
        {"file where a folder is", Manifest(Line("data") + Line("data/x"))},
        {"set-user-id mode", Manifest(Line("a", "3", "4755"))},
        {"mode not octal", Manifest(Line("a", "3", "899"))},
        {"size with a sign", Manifest(Line("a", "+3"))},
        {"size beyond the bound", Manifest(Line("a", "4398046511105"))},
        {"size beyond 64 bits", Manifest(Line("a", "99999999999999999999"))},
        {"sizes whose sum is beyond the bound", Manifest(SeventeenLargestFiles())},
        {"short CRC", Manifest(Line("a", "3", "644", "abcd"))},
        {"upper-case digest", Manifest(Line("a", "3", "644", "0000abcd", std::string(64, 'A')))},
        {"short digest", Manifest(Line("a", "3", "644", "0000abcd", std::string(63, 'a')))},
        {"two spaces", Manifest("644  3 0000abcd " + Sha + " a\n")},
        {"missing path", Manifest("644 3 0000abcd " + Sha + "\n")},
        {"text after the files", Manifest(Line("a")) + "extra\n"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(ParseVersionManifest(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The fixture's own lines are accepted, so each refusal above is the one change it makes.
    EXPECT_TRUE(ParseVersionManifest(Manifest(Line("a") + Line("data/x") + Line("datab"))));
    EXPECT_TRUE(ParseVersionManifest(Manifest("")));
}
