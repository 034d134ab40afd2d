// The update of an installed game that fetches only what changed, off the UI thread:
//   1. the update archive's end (its central directory) by range: what the new version's
//      files are and where each lies; a server without ranges leaves the whole archive to
//      the caller (NeedsWholeArchive), before anything was changed;
//   2. the service's list of patches (updates/PatchList.h) picks the route: the direct patch,
//      else the cheapest chain of patches when it is smaller than the changed entries, else
//      the entry layer (3.); without a list the direct patch is tried;
//      with the route's patches from the installed version (and that version's manifest,
//      to read it by: the one an earlier patch kept in the record, else fetched), the patch, fetched like any download (a kept part is continued), is
//      applied into the staging folder beside the game; files the player changed since
//      install come from the update archive by range; the new version is checked whole
//      against the patch's manifest (size, SHA-256, mode), and the files the old version had
//      and the new one has not are gone;
//   3. without a usable patch, the installed files are linked into the staging folder and
//      the update archive's entries that differ from the installed manifest (name, size,
//      CRC-32), or whose file on disk does not hold what the manifest says, are fetched by
//      range over them; the archive may hold only the changed files, so nothing is removed;
//   4. the record's manifest written into the staging folder, which is then exchanged with
//      the game folder in one step (platform/FolderSwitch.h).
// A failure or a cancel before the switch leaves the old version as it was, and a kill at any
// moment leaves the old version or the new one whole (the next update, or the launcher's
// start, finishes or undoes a switch that was cut). Files no manifest holds are kept.
#pragma once

#include "library/ChangesOnlyUpdate.h"
#include "library/GameManifest.h"

#include <QByteArray>
#include <filesystem>
#include <atomic>
#include <memory>
#include <optional>

enum class UpdateLayer { None, Patch, Entries };

enum class VersionUpdateStep { Idle, Fetching, Assembling, Switching, Done, Failed, Cancelled };

class VersionUpdateJob : public ChangesOnlyUpdate {
    Q_OBJECT
public:
    explicit VersionUpdateJob(ChangesOnlyUpdateSource source, QObject *parent = nullptr);
    ~VersionUpdateJob() override; // never waits: the work is told to stop

    static ChangesOnlyUpdateFactory Factory();

    VersionUpdateStep Step() const;
    bool NeedsWholeArchive() const override { return WholeArchive; }
    std::int64_t FetchedBytes() const override;
    std::int64_t PlannedBytes() const override { return Planned; }
    bool Assembling() const override;
    // After success: how the new version was made.
    UpdateLayer Layer() const { return Made; }

    // Names on the service, as it publishes them.
    static QString ManifestName(const std::string &folder, const std::string &version);
    static QString PatchName(const std::string &folder, const std::string &from, const std::string &to);
    static QString PatchListName(const std::string &folder);
    // The installed version's manifest as a patch update kept it in the record: the next patch
    // reads it there instead of fetching it again (its version line says whose it is).
    static std::filesystem::path KeptVersionManifestFile(const std::filesystem::path &gameFolder);

    // What the fetching steps learnt, for the assembly (VersionUpdateJob.cpp).
    struct Assembly;

private:
    struct Work;
    void Begin() override;
    void StopWork() override;
    void Prepare(QByteArray end, PartValidators validators, std::int64_t offset);
    void FetchPatchList();
    void FetchPatch(const std::string &installedVersion);
    void FetchRouteStep(std::size_t step);
    void Assemble(bool withPatch);
    void Fail(const QString &message, bool wholeArchive = false);

    ChangesOnlyUpdateSource Source;
    std::shared_ptr<Work> Running;
    std::shared_ptr<Assembly> Parts;
    VersionUpdateStep Phase = VersionUpdateStep::Idle;
    bool WholeArchive = false;
    std::int64_t FetchedBefore = 0; // by the parts that ended
    std::int64_t Planned = -1;
    UpdateLayer Made = UpdateLayer::None;
};
