// The rotations of the advertisement pages (every 10 s) and the news pictures (every 5 s).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

inline constexpr int AdsTimerIntervalMs = 10000;
inline constexpr int NewsTimerIntervalMs = 5000;
// The image pack holds the pictures "News1" to "News5".
inline constexpr std::int16_t NewsPictureCount = 5;

// AdIndex + 1, back to 1 when beyond AdCount (compared as unsigned 32-bit numbers).
std::int32_t NextAdIndex(std::int32_t adIndex, std::int32_t adCount);

// NewsIndex + 1, back to 1 when beyond NewsCount (compared as unsigned 16-bit numbers).
std::int16_t NextNewsIndex(std::int16_t newsIndex, std::int16_t newsCount);

// "News" + newsIndex, or nothing when the pack has no such picture: the previous picture
// then stays.
std::optional<QString> NewsPictureName(std::int16_t newsIndex);
