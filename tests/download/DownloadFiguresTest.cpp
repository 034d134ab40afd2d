// The download bar's texts for the figures that matter, in two locales.
#include "download/DownloadFigures.h"

#include <gtest/gtest.h>

using namespace DownloadFigures;

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
// The 64-bit type carries through each product below, so figures such as 40000 * MB do not
// overflow a 32-bit int.
constexpr std::int64_t MB = 1024 * 1024;

TEST(DownloadFigures, FixedTexts)
{
    EXPECT_EQ(TitleLine("Runeweaver"), "Downloading:      Runeweaver");
    EXPECT_EQ(SizeText(1523 * MB + 5, English), "Size: (1523 MB)");
    // 12.3 * MB is 12897484.8 and the cast drops the fraction, leaving a count just below 12.3 MB.
    // The added byte lifts it over the mark; without it a figure that is cut, not rounded, would
    // read 12.2.
    EXPECT_EQ(SizeLine("Size: (1523 MB)", std::int64_t(12.3 * MB) + 1, English),
              "Size: (1523 MB)       Downloaded: (12.3 MB)");
}

struct ReceivedCase {
    std::int64_t Received;
    std::int64_t ProgressValue;
    const char *English;
    const char *German;
};

TEST(DownloadFigures, DownloadedFigure)
{
    // The figure is cut to one decimal and a zero decimal is dropped: 1048575 bytes, one short of
    // 1 MB, gives 0.9 and not 1.0, while 1048576 gives plain 1.
    const ReceivedCase cases[] = {
        {0, 0, "0", "0"},
        {1048575, 0, "0.9", "0,9"},
        {1048576, 1, "1", "1"},
        {10485760, 10, "10", "10"},
        {5 * 1024 * MB + MB / 2, 5120, "5120.5", "5120,5"}, // beyond 32 bits
        {std::int64_t(40000) * MB, 40000, "40000", "40000"}, // no group separator
    };
    for (const ReceivedCase &c : cases) {
        EXPECT_EQ(ProgressValue(c.Received), c.ProgressValue) << c.Received;
        EXPECT_EQ(SizeLine("S", c.Received, English), QStringLiteral("S       Downloaded: (%1 MB)").arg(c.English));
        EXPECT_EQ(SizeLine("S", c.Received, German), QStringLiteral("S       Downloaded: (%1 MB)").arg(c.German));
    }
    EXPECT_EQ(ProgressMax(6 * 1024 * MB + 3), 6144);
    EXPECT_EQ(ProgressMax(-1), 0); // no announced size
}

TEST(DownloadFigures, SpeedFigure)
{
    // Speeds go in as bytes per millisecond and are divided by 1024 for display, cut to two
    // decimals: 1000 / 1024 = 0.976 shows 0.97, and 1 / 1024 shows 0.
    const std::pair<std::int64_t, const char *> cases[] = {
        {1536, "1.5"}, {1000, "0.97"}, {1024, "1"}, {0, "0"}, {1, "0"}, {1023, "0.99"}, {102400, "100"},
    };
    for (const auto &[speed, text] : cases)
        EXPECT_EQ(SpeedLine(speed, English), QStringLiteral("Download speed: %1 MB/s").arg(text)) << speed;
    EXPECT_EQ(SpeedLine(1536, German), "Download speed: 1,5 MB/s");
}

TEST(DownloadFigures, SpeedNeverDividesByZero)
{
    EXPECT_EQ(SpeedBytesPerMs(65536, 0), 0); // the first block within the first millisecond
    EXPECT_EQ(SpeedBytesPerMs(0, 0), 0);
    EXPECT_EQ(SpeedBytesPerMs(3000, 2), 1500);
    EXPECT_EQ(SpeedBytesPerMs(std::int64_t(8) * 1024 * MB, 4000), 2147483); // 8 GiB in 4 s, no overflow
}

TEST(DownloadFigures, RemainingTime)
{
    // The arguments are total MB, received MB and bytes per millisecond: (100 - 40) * 1024 / 2048
    // = 30 seconds.
    EXPECT_EQ(RemainLine(100, 40, 2048), "Remain: 0:30 min.");  // 60 MB at 2 MB/s
    EXPECT_EQ(RemainLine(250, 0, 2048), "Remain: 2:05 min.");   // 125 s
    EXPECT_EQ(RemainLine(59, 0, 1024), "Remain: 0:59 min.");
    EXPECT_EQ(RemainLine(100, 100, 2048), "Remain: 0:00 min.");
    EXPECT_EQ(RemainLine(0, 3, 2048), "Remain: 0:00 min.");     // no announced size: never negative
    EXPECT_EQ(RemainLine(100, 40, 0), "Remain: -:-- min.");     // no speed yet: no estimate
    // Minutes are not carried into hours: 6000 MB at 1 MB/s is 6000 s, shown as 100:00.
    EXPECT_EQ(RemainLine(6000, 0, 1024), "Remain: 100:00 min.");
}

TEST(DownloadFigures, OneReportGivesEveryLine)
{
    DownloadProgress progress;
    progress.Received = 12 * MB + MB / 2;
    progress.Total = 62 * MB + MB / 2;
    // 12.5 MB is 13107200 bytes, and 13107200 / 6400 = 2048. That speed leaves (62 - 12) * 1024 /
    // 2048 = 25 seconds.
    progress.ElapsedMs = 6400; // 2048 bytes per ms
    const Texts texts = ForProgress("Pocket Planets", progress, English);
    EXPECT_EQ(texts.StatusLine, "Downloading:      Pocket Planets");
    EXPECT_EQ(texts.SizeLine, "Size: (62 MB)       Downloaded: (12.5 MB)");
    EXPECT_EQ(texts.SpeedLine, "Download speed: 2 MB/s");
    EXPECT_EQ(texts.RemainLine, "Remain: 0:25 min.");
    EXPECT_EQ(texts.ProgressValue, 12);
    EXPECT_EQ(texts.ProgressMax, 62);

    // No elapsed time makes the speed 0, which in turn must remove the estimate although 50 MB are
    // still to come.
    progress.ElapsedMs = 0;
    const Texts first = ForProgress("P", progress, English);
    EXPECT_EQ(first.SpeedLine, "Download speed: 0 MB/s");
    EXPECT_EQ(first.RemainLine, "Remain: -:-- min.");
}

} // namespace
