// What the operator switches and announces: online state, counts, limits and versions.
// The running service re-reads them whenever the operator's command line has changed them.
#pragma once

#include "service/Database.h"
#include "service/ServiceError.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Shown in the version list where the service keeps no version.
inline constexpr std::string_view NoVersion = "NoVer";

struct SettingsSnapshot {
    bool online = true;
    std::string launcherVersion{NoVersion};
    int adCount = 0;
    int newsCount = 0;
    int maxSessions = 500;
    int maxSessionsPerAccount = 4;
    std::chrono::seconds sessionTimeout{30};
    // One entry per catalog row, in catalog order.
    std::vector<std::string> gameVersions;
};

// The catalog's folder names in catalog order.
const std::vector<std::string> &CatalogFolders();

class ServiceSettings {
public:
    explicit ServiceSettings(Database &database) : database_(database) {}

    // Cheap when nothing changed since the last call: one look at the settings revision, and
    // the snapshot is shared, not copied.
    std::shared_ptr<const SettingsSnapshot> current();

    // Operator changes; each throws ServiceError with a sentence for a bad value.
    void setOnline(bool online);
    void setLauncherVersion(std::string_view version);
    void setGameVersion(std::string_view folder, std::string_view version);
    void setNumber(std::string_view name, std::string_view value);

private:
    SettingsSnapshot load();

    Database &database_;
    std::mutex cacheMutex_;
    std::int64_t cachedVersion_ = -1;
    std::shared_ptr<const SettingsSnapshot> cached_;
};

} // namespace service
