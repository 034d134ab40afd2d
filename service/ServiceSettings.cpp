#include "service/ServiceSettings.h"

#include "catalog/GameCatalog.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace service {

namespace {

// The numeric settings and their ranges; the counts fill fixed-width fields of the status text.
struct NumberRange {
    std::int64_t min;
    std::int64_t max;
};
// Both ends of a range are allowed. std::less<> lets setNumber search with a string_view without
// building a string first.
const std::map<std::string, NumberRange, std::less<>> NumberSettings = {
    {"ad_count", {0, 9999}},
    {"news_count", {0, 999}},
    {"max_sessions", {1, 100000}},
    {"max_account_sessions", {1, 1000}},
    {"session_timeout", {1, 86400}},
};

// Accepts the text only when all of it is one decimal number that fits 64 bits: "12" gives 12,
// while "", "12x", " 12" and "+12" give nothing. A minus sign passes, so callers check the range
// themselves.
std::optional<std::int64_t> ParseNumber(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Versions are four numbers joined by points (as the launcher reads them from program files),
// or NoVer; never a '^', which separates the version list.
bool ValidVersion(std::string_view version)
{
    if (version == NoVersion)
        return true;
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const auto dot = version.find('.', start);
        const auto part = version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const auto number = ParseNumber(part);
        // An empty part fails in ParseNumber, so "1..0.1" is refused. The length test stops zero
        // padding that the range test would let through, such as "000001".
        if (!number || *number < 0 || *number > 65535 || part.size() > 5)
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // Counted at the end, so "1.0.0" with three parts and "1.0.0.1.2" with five are both refused.
    return parts == 4;
}

const char *const BadVersion = "A version is four numbers joined by points, for example 1.0.0.1, or NoVer.";

} // namespace

const std::vector<std::string> &CatalogFolders()
{
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> names;
        for (const GameEntry &row : GameCatalog())
            names.push_back(row.FolderName.toStdString());
        return names;
    }();
    return folders;
}

SettingsSnapshot ServiceSettings::load()
{
    SettingsSnapshot snapshot;
    // Every catalog row starts as NoVersion, so a game without a stored version still has its
    // entry.
    snapshot.gameVersions.assign(CatalogFolders().size(), std::string(NoVersion));
    for (const auto &[name, value] : database_.settings()) {
        // Parsed for every row, text settings included; what is not a number becomes 0 here. Names
        // that match no branch are ignored.
        const auto number = ParseNumber(value).value_or(0);
        if (name == "online")
            snapshot.online = number != 0;
        else if (name == "launcher_version")
            snapshot.launcherVersion = value;
        else if (name == "ad_count")
            snapshot.adCount = int(number);
        else if (name == "news_count")
            snapshot.newsCount = int(number);
        else if (name == "max_sessions")
            snapshot.maxSessions = int(number);
        else if (name == "max_account_sessions")
            snapshot.maxSessionsPerAccount = int(number);
        else if (name == "session_timeout")
            snapshot.sessionTimeout = std::chrono::seconds(number);
    }
    for (const auto &[folder, version] : database_.gameVersions()) {
        const auto &folders = CatalogFolders();
        // A stored folder that the catalog does not list is skipped, as it has no position in the
        // snapshot.
        const auto row = std::find(folders.begin(), folders.end(), folder);
        if (row != folders.end())
            snapshot.gameVersions[std::size_t(row - folders.begin())] = version;
    }
    return snapshot;
}

std::shared_ptr<const SettingsSnapshot> ServiceSettings::current()
{
    // Held during the load too: callers arriving meanwhile wait and then share the new snapshot.
    std::lock_guard cacheLock(cacheMutex_);
    // Read before the settings: a change made in between only costs one more load later.
    const std::int64_t revision = database_.settingsRevision();
    if (revision != cachedVersion_) {
        // A new object replaces the old one, so a request still holding the earlier snapshot keeps
        // consistent values. The revision is recorded after the load; if that throws, the next
        // call tries again.
        cached_ = std::make_shared<const SettingsSnapshot>(load());
        cachedVersion_ = revision;
    }
    return cached_;
}

void ServiceSettings::setOnline(bool online)
{
    database_.storeSetting("online", online ? "1" : "0");
}

void ServiceSettings::setLauncherVersion(std::string_view version)
{
    if (!ValidVersion(version))
        throw ServiceError(BadVersion);
    database_.storeSetting("launcher_version", std::string(version));
}

void ServiceSettings::setGameVersion(std::string_view folder, std::string_view version)
{
    const auto &folders = CatalogFolders();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        throw ServiceError("There is no game with the folder name '" + std::string(folder) + "' in the catalog.");
    if (!ValidVersion(version))
        throw ServiceError(BadVersion);
    database_.storeGameVersion(std::string(folder), std::string(version));
}

void ServiceSettings::setNumber(std::string_view name, std::string_view value)
{
    const auto range = NumberSettings.find(name);
    if (range == NumberSettings.end())
        throw ServiceError("Unknown setting '" + std::string(name) + "'.");
    const auto number = ParseNumber(value);
    if (!number || *number < range->second.min || *number > range->second.max)
        throw ServiceError("The value of " + std::string(name) + " must be a whole number from "
                           + std::to_string(range->second.min) + " to " + std::to_string(range->second.max) + ".");
    // Stores the parsed number, not the operator's spelling: "007" is kept as "7".
    database_.storeSetting(std::string(name), std::to_string(*number));
}

} // namespace service
