// The manifest of a game installed before manifests, made from its archive on the service
// without downloading it: the archive's end (its central directory) is fetched by range,
// planned and checked as an install plans an archive, compared with the files on disk, and
// written into the game's record with the length and validators the size query gave, so that
// a repair later fetches from that very archive. The game's files are not read here (the
// verify that follows does that): only their sizes are looked at, without following links,
// to tell the game's archive from another one.
#pragma once

#include "download/DownloadSettings.h"
#include "library/ArchiveEndJob.h"
#include "library/ExtractionFailure.h"
#include "library/GameManifest.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Where the archive of an installed game lies on the service. Give it only for a game that is
// up to date (its installed version the service's): the install archive holds the newest
// version, and a manifest made from it for an older game would count every file an update
// changes as damage, which a repair would then replace one by one.
struct ArchiveSource {
    QString BaseUrl;         // the archives' folder (see FileDownloadJob::UrlFor)
    QString ArchiveName;     // the game's install archive
    std::string Version;     // the version it installs, kept in the manifest; may be empty
    DownloadSettings Settings;
};

// Why no manifest could be made; the window makes the words.
enum class ManifestFetchFault {
    FetchFailed,    // no ranges or validator, a transfer error, a reply that lies (Detail)
    NotAnArchive,   // the archive's end holds no ZIP directory
    ArchiveChanged, // the archive changed while its end was being fetched
    Refused,        // the directory was refused as an install refuses it (Refusal: why)
    NotThisGame,    // none of the directory's files is on disk with its size
    NotSaved,       // the record could not be written
};
struct ManifestFetchFailure {
    ManifestFetchFault Fault = ManifestFetchFault::FetchFailed;
    QString Detail; // libcurl's text, for the log only
    std::optional<ExtractionFailure> Refusal;
};

class ManifestFetchJob : public BackgroundJob {
    Q_OBJECT
public:
    ManifestFetchJob(std::filesystem::path gameFolder, ArchiveSource source, QObject *parent = nullptr);

    // After Succeeded: the manifest written into the record.
    std::shared_ptr<const GameManifest> Manifest() const { return Made; }
    // After Failed.
    const std::optional<ManifestFetchFailure> &Failure() const { return Fault; }

private:
    void Begin() override;
    void MakeManifest(const FileRangeJob::Stretch &end);
    void Fail(ManifestFetchFailure failure);

    std::filesystem::path GameFolder;
    ArchiveSource Source;
    std::shared_ptr<const GameManifest> Made;
    std::optional<ManifestFetchFailure> Fault;
};
