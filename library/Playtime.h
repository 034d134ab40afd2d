// A game's playtime, kept in its record (GameRecord::PlaytimeFile): the seconds played in all,
// and when it was last played (the end of its latest session). Times are seconds since the
// epoch (UTC), so a session across midnight or a change of the local clock's zone counts its
// true length. The file is small text, read back bounded; a file that is not one of ours (or
// a link in its place) reads as no playtime and is replaced whole by the next session.
//   quorvel-playtime<TAB>1
//   total<TAB><seconds>
//   last<TAB><seconds since the epoch>     (absent until a session ended)
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct Playtime {
    std::int64_t TotalSeconds = 0;
    std::optional<std::int64_t> LastPlayed; // seconds since the epoch
    bool operator==(const Playtime &) const = default;
};

struct PlaySession {
    std::chrono::system_clock::time_point Start, End;
};

namespace GamePlaytime {

constexpr std::int64_t MaxFileBytes = 4096;
// Beyond any real total: a sum that would pass it stops there.
constexpr std::int64_t MaxTotalSeconds = std::int64_t(1000) * 365 * 24 * 3600;

std::string Write(const Playtime &playtime);
// Nothing when the text is not a playtime text with values in bounds.
std::optional<Playtime> Read(std::string_view text);

// `before` with the session added: its whole seconds (none when it ends before it starts, the
// clock having been set back), the last time played its end.
Playtime AddSession(const Playtime &before, const PlaySession &session);

// These block on the disk: call them off the UI thread.
// The game's playtime; none when there is no file or it cannot be ours.
Playtime Load(const std::filesystem::path &gameFolder);
// Adds a finished session and writes the file whole or not at all; gives the playtime now
// recorded, nothing when it could not be written (the old file then stays as it was).
std::optional<Playtime> RecordSession(const std::filesystem::path &gameFolder, const PlaySession &session);

} // namespace GamePlaytime
