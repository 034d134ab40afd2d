// The playtime of one game read, or a finished session of it recorded, off the UI thread: the
// window starts one when it shows a game, and one for each session that ended (see
// LaunchedGames::takeEndedSessions). Ends Succeeded with Result(), the playtime now in the
// record, or Failed when the session could not be written (the record keeps what it had).
#pragma once

#include "library/Playtime.h"
#include "platform/BackgroundJob.h"

#include <filesystem>
#include <optional>

class PlaytimeJob : public BackgroundJob {
    Q_OBJECT
public:
    // Reads the playtime of the game in `gameFolder`.
    explicit PlaytimeJob(std::filesystem::path gameFolder, QObject *parent = nullptr);
    // Adds `session` to it, then gives the sum.
    PlaytimeJob(std::filesystem::path gameFolder, PlaySession session, QObject *parent = nullptr);

    // After the end (the playtime read when a session could not be written).
    const Playtime &Result() const { return Read; }

private:
    void Begin() override;

    std::filesystem::path GameFolder;
    std::optional<PlaySession> Session;
    Playtime Read;
};
