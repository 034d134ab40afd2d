/*
 * Decides when periodic slots are due and works out progress figures. Callers pass the time to
 * isDue(), run the work and record it with markRun(); msUntilDue() gives the wait until the first
 * of several slots.
 */
#include "window/EngineTick.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

std::uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

EngineSchedule::EngineSchedule(Clock clock)
    : m_clock(std::move(clock))
{
}

bool EngineSchedule::isDue(Slot slot, std::uint32_t now) const
{
    if (!m_hasRun[slot])
        return true;
    // Unsigned subtraction survives the wrap: from 4294967290 to 10 is 16.
    return std::uint32_t(now - m_lastRun[slot]) >= Intervals[slot];
}

void EngineSchedule::markRun(Slot slot, std::uint32_t now)
{
    m_lastRun[slot] = now;
    m_hasRun[slot] = true;
}

std::uint32_t EngineSchedule::elapsedSince(Slot slot, std::uint32_t now) const
{
    return m_hasRun[slot] ? std::uint32_t(now - m_lastRun[slot]) : 0u;
}

std::uint32_t EngineSchedule::msUntilDue(std::initializer_list<Slot> which, std::uint32_t now) const
{
    std::uint32_t wait = std::numeric_limits<std::uint32_t>::max();
    for (const Slot slot : which) {
        const std::uint32_t elapsed = elapsedSince(slot, now);
        // A slot that has not run or is overdue makes the wait 0.
        wait = std::min(wait, m_hasRun[slot] && elapsed < Intervals[slot] ? Intervals[slot] - elapsed : 0u);
    }
    return wait;
}

ProgressFigures ComputeProgressFigures(double value, double maximum)
{
    ProgressFigures f;
    f.maximum = std::max(0.0f, static_cast<float>(maximum));
    const float narrowed = static_cast<float>(value);
    f.value = std::isnan(narrowed) ? 0.0f : std::clamp(narrowed, 0.0f, f.maximum);
    // Covers a zero maximum too, avoiding division by zero.
    if (f.value == 0.0f)
        f.percent = 0;
    else
        f.percent = static_cast<std::int32_t>(std::trunc(double(f.value) / double(f.maximum) * 100.0));
    return f;
}
