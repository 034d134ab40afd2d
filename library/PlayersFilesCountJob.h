// How many of the player's own files (saves, settings the game wrote) lie in an installed
// game's folder, counted off the UI thread for the Delete question: the files the game's
// manifest does not hold (see CountPlayersFiles). Ends Succeeded; Count() is empty when the
// game has no readable manifest (then nobody can tell the player's files from the game's).
#pragma once

#include "platform/BackgroundJob.h"

#include <filesystem>
#include <optional>

class PlayersFilesCountJob : public BackgroundJob {
    Q_OBJECT
public:
    explicit PlayersFilesCountJob(std::filesystem::path gameFolder, QObject *parent = nullptr);

    // After the end.
    std::optional<int> Count() const { return Counted; }

private:
    void Begin() override;

    std::filesystem::path GameFolder;
    std::optional<int> Counted;
};
