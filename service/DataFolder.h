// The files of a data folder, and where the service keeps its database.
#pragma once

#include <filesystem>
#include <string>

namespace service {

struct DataFolder {
    std::filesystem::path root;
    std::filesystem::path database() const { return root / "quorvel.db"; }
    std::filesystem::path commitCount() const { return database() += "-commits"; }
    std::filesystem::path downloads() const { return root / "download"; }
    std::filesystem::path ads() const { return root / "ads"; }
    // Every published build of the games, unpacked: what patches are made from.
    std::filesystem::path builds() const { return root / "builds"; }
};

// The data folder (downloads, advertisement pages) and the database: the SQLite file of the
// folder when `databaseUrl` is empty, otherwise a PostgreSQL server shared by instances.
struct ServiceData {
    DataFolder folder;
    std::string databaseUrl;
};

} // namespace service
