/*
 * Drives EngineSchedule with a hand-set millisecond clock and checks which slots are due, how long
 * ago they ran and how long to wait for the next one. Each slot keeps its own last run, set by
 * markRun, and times are passed in as 32-bit values that may wrap past zero. The last test covers
 * ComputeProgressFigures, which turns a value and a maximum into a bounded percentage.
 */
#include "window/EngineTick.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
struct FakeClock {
    std::uint32_t now = 0;
    EngineSchedule::Clock clock() { return [this] { return now; }; }
};
} // namespace

TEST(EngineSchedule, FirstTickRunsEverySlotWhateverTheClockSays)
{
    // Start 0 matters: a last run merely defaulting to 0 would give an elapsed time of 0 and leave
    // the slot not due.
    for (std::uint32_t start : {0u, 5u, 0xFFFFFFF0u}) {
        FakeClock fake{start};
        EngineSchedule schedule(fake.clock());
        for (int slot = 0; slot < EngineSchedule::SlotCount; ++slot)
            EXPECT_TRUE(schedule.isDue(EngineSchedule::Slot(slot), schedule.readClock())) << start;
    }
}

TEST(EngineSchedule, SlotsComeDueAfterTheirIntervalAcrossTheWrap)
{
    // 256 ms before the wrap: the 31 and 200 ms intervals end before it, the 500 and 3000 ms ones
    // after it.
    FakeClock fake{0xFFFFFF00u};
    EngineSchedule schedule(fake.clock());
    for (int slot = 0; slot < EngineSchedule::SlotCount; ++slot)
        schedule.markRun(EngineSchedule::Slot(slot), fake.now);
    for (int slot = 0; slot < EngineSchedule::SlotCount; ++slot) {
        const auto s = EngineSchedule::Slot(slot);
        const std::uint32_t interval = EngineSchedule::Intervals[slot];
        // One millisecond short of the interval is not due, the interval itself is, also when
        // the 32-bit clock has wrapped past zero in between.
        EXPECT_FALSE(schedule.isDue(s, fake.now + interval - 1)) << slot;
        EXPECT_TRUE(schedule.isDue(s, fake.now + interval)) << slot;
        EXPECT_EQ(schedule.elapsedSince(s, fake.now + interval), interval);
    }
    EXPECT_LT(fake.now + 3000, fake.now); // the keep-alive check above crossed the wrap
}

TEST(EngineSchedule, WaitUntilTheFirstOfSomeSlotsIsDueAcrossTheWrap)
{
    using S = EngineSchedule;
    FakeClock fake{0xFFFFFF00u};
    S schedule(fake.clock());
    EXPECT_EQ(schedule.msUntilDue({S::KeepAlive, S::ChatPollStep}, fake.now), 0u); // never run: due
    schedule.markRun(S::KeepAlive, fake.now);
    schedule.markRun(S::ChatPollStep, fake.now);
    // Run 100 ms later, this slot is due at +300. At +120 it has 180 ms left, ahead of
    // ChatPollStep with 380 and KeepAlive with 2880.
    schedule.markRun(S::GameWindowCheck, fake.now + 100);
    EXPECT_EQ(schedule.msUntilDue({S::KeepAlive, S::ChatPollStep}, fake.now + 120), 380u);
    EXPECT_EQ(schedule.msUntilDue({S::KeepAlive, S::GameWindowCheck, S::ChatPollStep}, fake.now + 120), 180u);
    EXPECT_EQ(schedule.msUntilDue({S::KeepAlive}, fake.now + 2999), 1u); // past the wrap
    // ChatPollStep is 200 ms late here; the unsigned wait must stop at 0, as a plain subtraction
    // would wrap to a huge number.
    EXPECT_EQ(schedule.msUntilDue({S::KeepAlive, S::ChatPollStep}, fake.now + 700), 0u); // overdue
}

TEST(EngineSchedule, IntervalsOfTheFourSlots)
{
    EXPECT_EQ(EngineSchedule::Intervals[EngineSchedule::FrameStep], 31u);
    EXPECT_EQ(EngineSchedule::Intervals[EngineSchedule::KeepAlive], 3000u);
    EXPECT_EQ(EngineSchedule::Intervals[EngineSchedule::GameWindowCheck], 200u);
    EXPECT_EQ(EngineSchedule::Intervals[EngineSchedule::ChatPollStep], 500u);
}

TEST(ProgressFigures, PercentRules)
{
    struct Case {
        double value, maximum;
        int percent;
        const char *text;
    };
    const Case cases[] = {
        {0, 0, 0, "0%"},           // nothing known yet
        {0, 100, 0, "0%"},
        {100, 100, 100, "100%"},   // a value equal to the maximum
        {50, 100, 50, "50%"},
        {99.99, 100, 99, "99%"},   // truncated toward zero
        {150, 100, 100, "100%"},   // held inside the bar like the bar itself does
        {-5, 100, 0, "0%"},
        {5.0e9, 1.0e10, 50, "50%"}, // bytes of large downloads
        {std::numeric_limits<double>::quiet_NaN(), 100, 0, "0%"},
    };
    for (const Case &c : cases) {
        const ProgressFigures f = ComputeProgressFigures(c.value, c.maximum);
        EXPECT_EQ(f.percent, c.percent) << c.value << " of " << c.maximum;
        EXPECT_EQ(f.percentText().toStdString(), c.text);
        // Bounds the stored value as well as the percentage: 150 of 100 must not stay 150, and a
        // NaN left in place would fail, since comparisons with NaN are false.
        EXPECT_LE(f.value, f.maximum);
    }
}
