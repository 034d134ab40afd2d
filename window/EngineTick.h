// The schedule of the launcher's main loop and the progress figures it shows.
// GUI-free: the window's 15 ms timer asks which slots are due and runs their work.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

// Milliseconds of a monotonic clock, cut to 32 bits: it wraps after about 49.7 days,
// which the schedule's unsigned arithmetic absorbs.
std::uint32_t SteadyMilliseconds();

class EngineSchedule {
public:
    enum Slot { FrameStep, KeepAlive, GameWindowCheck, ChatPollStep, SlotCount };
    using Clock = std::function<std::uint32_t()>;

    explicit EngineSchedule(Clock clock = SteadyMilliseconds);

    static constexpr std::array<std::uint32_t, SlotCount> Intervals = {31, 3000, 200, 500};

    std::uint32_t readClock() const { return m_clock(); }
    // Due when now - last run >= interval in 32-bit unsigned arithmetic; a slot that has
    // never run is always due, so the first tick runs every slot.
    bool isDue(Slot slot, std::uint32_t now) const;
    void markRun(Slot slot, std::uint32_t now);
    std::uint32_t lastRun(Slot slot) const { return m_lastRun[slot]; }
    // Milliseconds since the slot last ran (0 before its first run).
    std::uint32_t elapsedSince(Slot slot, std::uint32_t now) const;
    // Milliseconds until the first of the slots in `which` is due (0 when one is due now).
    std::uint32_t msUntilDue(std::initializer_list<Slot> which, std::uint32_t now) const;

private:
    Clock m_clock;
    std::array<std::uint32_t, SlotCount> m_lastRun{};
    std::array<bool, SlotCount> m_hasRun{};
};

// The running download's figures that the download bar shows. The download worker and the
// job steps write them; the engine tick copies them into the bar.
struct DownloadJobState {
    QString StatusLine;
    QString SizeLine;
    QString SpeedLine;
    QString RemainLine;
    double ProgressValue = 0;
    double ProgressMax = 0;
};

// What the bar shows for a value and maximum: both narrowed to 32-bit floats, the value held
// inside 0..maximum like a progress bar does, and the whole percent (0 when the value is 0).
struct ProgressFigures {
    float value = 0;
    float maximum = 0;
    std::int32_t percent = 0;
    QString percentText() const { return QString::number(percent) + QLatin1Char('%'); }
};

ProgressFigures ComputeProgressFigures(double value, double maximum);
