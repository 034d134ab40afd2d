// A game's version: four numbers from 0 to 65535 joined by points, as program files carry it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

using VersionNumbers = std::array<std::uint16_t, 4>;

// "1.2.0.10" -> {1, 2, 0, 10}; nothing for anything else (signs, blanks, leading '+', 5 parts).
std::optional<VersionNumbers> ParseGameVersion(std::string_view text);
