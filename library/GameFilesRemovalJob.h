// Delete of a game that keeps the player's files: with a manifest the launcher knows which
// files are the game's. The game's files go, then the record and the folders they leave
// empty; everything else (saves, settings the game wrote) stays where it is, where a later
// install finds it again. Nothing is followed through a link: a link where a game file
// belongs is removed itself, a link where one of its folders belongs is left alone. Ends
// Succeeded, or Failed when a game file could not be removed (FailedPath(), Failure()).
#pragma once

#include "library/GameManifest.h"
#include "library/RemovalFailure.h"
#include "platform/BackgroundJob.h"

#include <filesystem>
#include <optional>
#include <string>

// The files below the game folder that are not the game's (not in the manifest, not in the
// record), for the Delete question; a link counts as one, nothing below it is looked at.
// Blocks: run it off the UI thread.
int CountPlayersFiles(const std::filesystem::path &gameFolder, const GameManifest &manifest);

class GameFilesRemovalJob : public BackgroundJob {
    Q_OBJECT
public:
    GameFilesRemovalJob(std::filesystem::path gameFolder, GameManifest manifest, QObject *parent = nullptr);

    int RemovedFiles() const { return Removed; }
    const std::string &FailedPath() const { return Failed; }
    const std::optional<RemovalFailure> &Failure() const { return Why; }

private:
    void Begin() override;

    std::filesystem::path GameFolder;
    GameManifest Manifest;
    int Removed = 0;
    std::string Failed;
    std::optional<RemovalFailure> Why;
};
