#include "library/Playtime.h"

#include "library/GameRecord.h"

#include <charconv>
#include <mutex>
#include <vector>

namespace GamePlaytime {

namespace {

constexpr std::string_view Heading = "quorvel-playtime\t1";
// Year 9999: a later "last played" cannot be a clock's.
constexpr std::int64_t MaxEpochSeconds = 253402300799;

std::optional<std::int64_t> Number(std::string_view text, std::int64_t max)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

std::int64_t Seconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

} // namespace

std::string Write(const Playtime &playtime)
{
    std::string text = std::string(Heading) + "\ntotal\t" + std::to_string(playtime.TotalSeconds) + "\n";
    if (playtime.LastPlayed)
        text += "last\t" + std::to_string(*playtime.LastPlayed) + "\n";
    return text;
}

std::optional<Playtime> Read(std::string_view text)
{
    if (text.size() > std::size_t(MaxFileBytes) || !text.ends_with('\n'))
        return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() < 2 || lines.size() > 3 || lines[0] != Heading)
        return std::nullopt;
    Playtime playtime;
    const auto field = [](std::string_view line, std::string_view name, std::int64_t max) -> std::optional<std::int64_t> {
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != '\t')
            return std::nullopt;
        return Number(line.substr(name.size() + 1), max);
    };
    const auto total = field(lines[1], "total", MaxTotalSeconds);
    if (!total)
        return std::nullopt;
    playtime.TotalSeconds = *total;
    if (lines.size() == 3) {
        playtime.LastPlayed = field(lines[2], "last", MaxEpochSeconds);
        if (!playtime.LastPlayed)
            return std::nullopt;
    }
    return playtime;
}

Playtime AddSession(const Playtime &before, const PlaySession &session)
{
    Playtime after = before;
    const std::int64_t played = std::max<std::int64_t>(Seconds(session.End) - Seconds(session.Start), 0);
    after.TotalSeconds = played > MaxTotalSeconds - before.TotalSeconds ? MaxTotalSeconds : before.TotalSeconds + played;
    after.LastPlayed = std::clamp<std::int64_t>(Seconds(session.End), 0, MaxEpochSeconds);
    return after;
}

Playtime Load(const std::filesystem::path &gameFolder)
{
    std::string text;
    if (!GameRecord::ReadRecordFile(GameRecord::PlaytimeFile(gameFolder), MaxFileBytes, text))
        return {};
    return Read(text).value_or(Playtime{});
}

std::optional<Playtime> RecordSession(const std::filesystem::path &gameFolder, const PlaySession &session)
{
    // Two sessions of one game ending together must not each add to the same old total.
    static std::mutex writing;
    std::lock_guard guard(writing);
    const Playtime after = AddSession(Load(gameFolder), session);
    if (!GameRecord::WriteRecordFile(gameFolder, GameRecord::PlaytimeFile(gameFolder), Write(after)))
        return std::nullopt;
    return after;
}

} // namespace GamePlaytime
