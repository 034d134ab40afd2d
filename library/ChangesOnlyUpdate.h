// An update of an installed game that fetches only what changed (a patch, or the changed
// entries of the update archive by range) and switches the game folder in one step. The
// update itself lives beside the patches (updates/VersionUpdateJob.h); the game job runs it
// through this interface, made by the factory the application gives it.
#pragma once

#include "download/DownloadSettings.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct ChangesOnlyUpdateSource {
    std::filesystem::path GameFolder;
    std::filesystem::path TempFolder; // the job's own, removed after it
    QString BaseUrl;                  // the archives' folder (see FileDownloadJob::UrlFor)
    std::string FolderName;           // the game's folder name on the service
    std::string TargetVersion;        // the version the service announces
    // The installed version as its program tells it; empty: the one the game's manifest
    // recorded (which is what the service announced at install, not always the archive's).
    std::string InstalledVersion;
    QString UpdateArchiveName;        // <Folder>.U.<version>.zip
    DownloadSettings Settings;
};

class ChangesOnlyUpdate : public BackgroundJob {
public:
    using BackgroundJob::BackgroundJob;
    // After a failure: nothing was changed, and only the whole update archive can do it (the
    // server serves no ranges or lied about one, or the game has no manifest to compare).
    virtual bool NeedsWholeArchive() const = 0;
    // While it runs: the bytes fetched so far and the bytes it expects to fetch (-1 unknown).
    virtual std::int64_t FetchedBytes() const = 0;
    virtual std::int64_t PlannedBytes() const = 0;
    // True once the fetching is over and the new version is being checked and switched in.
    virtual bool Assembling() const = 0;
};

using ChangesOnlyUpdateFactory = std::function<ChangesOnlyUpdate *(ChangesOnlyUpdateSource source)>;
