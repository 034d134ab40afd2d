// The small rules of the game library: path containment, the free-space rule and the
// extraction bar's arithmetic.
#include "catalog/FreeSpace.h"
#include "library/ExtractionProgress.h"
#include "platform/PathInside.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Pins down the edge cases of three small sets of library rules, using plain values and hardly any
// set-up. Path containment is tried on look-alike names and dot components, the free-space rule on
// its exact limit and on bad sizes, and the extraction progress on large numbers and on the moment
// it reaches the archive's size. The progress cases first compute an entry's share of compressed
// bytes and then credit it to a running total.
TEST(PathInside, ComparesWholeComponents)
{
    const struct {
        const char *Path;
        const char *Folder;
        bool Inside;
    } cases[] = {
        {"/games/a", "/games", true},
        {"/games/a/b/c", "/games", true},
        {"/games/a", "/games/", true},
        {"/games-evil", "/games", false},
        {"/games-evil/a", "/games", false},
        {"/gamesa", "/games", false},
        {"/games", "/games", false},
        {"/games/", "/games", false},
        {"/games/a/..", "/games", false},
        {"/games/../etc/passwd", "/games", false},
        {"/games/./a", "/games", true},
        {"/", "/games", false},
        {"", "/games", false},
    };
    // Dot components are resolved before comparing: "/games/a/.." becomes "/games", and a folder
    // does not lie inside itself.
    for (const auto &c : cases)
        EXPECT_EQ(IsPathInside(c.Path, c.Folder), c.Inside) << c.Path << " in " << c.Folder;
    // Relative paths are taken from the current directory.
    EXPECT_TRUE(IsPathInside("Games/X", "Games"));
    // An absolute path and a relative folder have to be brought to the same form before they can
    // match.
    EXPECT_TRUE(IsPathInside(QDir::currentPath().toStdString() + "/Games/X", "Games"));
    EXPECT_FALSE(IsPathInside("Games/../X", "Games"));
}

TEST(FreeSpace, RefusesExactlyWhenTheFreeBytesAreNotLarger)
{
    constexpr std::int64_t MiB = 1024 * 1024;
    const std::int64_t need = FreeSpace::NeededBytes(1840, 912);
    EXPECT_EQ(need, (1840 + 912 + 100) * MiB);
    EXPECT_FALSE(FreeSpace::HasRoomFor(need - 1, need));
    EXPECT_FALSE(FreeSpace::HasRoomFor(need, need));
    EXPECT_TRUE(FreeSpace::HasRoomFor(need + 1, need));
    EXPECT_FALSE(FreeSpace::HasRoomFor(-1, need));  // unknown free space
    EXPECT_EQ(FreeSpace::NeededBytes(0, 0), 100 * MiB);
    EXPECT_EQ(FreeSpace::NeededBytes(4200, 2310), (4200 + 2310 + 100) * MiB); // beyond 32 bits
    EXPECT_EQ(FreeSpace::NeededBytes(INT32_MAX, INT32_MAX), (std::int64_t{INT32_MAX} * 2 + 100) * MiB); // no overflow
    EXPECT_FALSE(FreeSpace::HasRoomFor(std::int64_t(1) << 62, FreeSpace::NeededBytes(-5, 4)));
    EXPECT_FALSE(FreeSpace::HasRoomFor(std::int64_t(1) << 62, FreeSpace::NeededBytes(4, -5)));
    EXPECT_GT(FreeSpace::FreeBytesOfCurrentDirectory(), 0);
}

TEST(ExtractionProgress, EntryCreditScalesWithoutOverflow)
{
    EXPECT_EQ(ExtractionProgress::EntryCredit(400, 4000, 0), 0);
    EXPECT_EQ(ExtractionProgress::EntryCredit(400, 4000, 2000), 200);
    EXPECT_EQ(ExtractionProgress::EntryCredit(400, 4000, 4000), 400);
    EXPECT_EQ(ExtractionProgress::EntryCredit(30, 0, 0), 30); // an empty file counts at once
    const std::int64_t GiB = std::int64_t(1) << 30;
    // Multiplying first would give 9 * 2^60, above the signed 64-bit limit of 2^63 - 1.
    EXPECT_EQ(ExtractionProgress::EntryCredit(3 * GiB, 6 * GiB, 3 * GiB), 3 * GiB / 2);
}

TEST(ExtractionProgress, EndsExactlyAtTheArchiveSizeAndNeverGoesBack)
{
    // Two files of 300 and 400 compressed bytes in an archive of 1000 bytes.
    ExtractionProgress progress(1000, 700, 2);
    EXPECT_EQ(progress.ExtractedBytes(), 0);
    progress.Credit(ExtractionProgress::EntryCredit(400, 4000, 2000));
    EXPECT_EQ(progress.ExtractedBytes(), 200);
    // The rest of the first file: 200 were credited half-way, and the shares must add up to its
    // 400 compressed bytes.
    progress.Credit(400 - 200);
    progress.FileDone();
    EXPECT_EQ(progress.ExtractedBytes(), 400);
    progress.Credit(300);
    EXPECT_EQ(progress.ExtractedBytes(), 700); // every byte written, not yet marked done
    EXPECT_FALSE(progress.Complete());
    progress.FileDone();
    EXPECT_TRUE(progress.Complete());
    // The last finished file brings in the 300 bytes that belong to no file's data, so the bar
    // jumps from 700 to 1000.
    EXPECT_EQ(progress.ExtractedBytes(), 1000);

    // With no files to wait for, the total is reached from the start.
    ExtractionProgress none(500, 0, 0); // folders only
    EXPECT_EQ(none.ExtractedBytes(), 500);
}

} // namespace
