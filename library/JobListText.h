// The list of game jobs as a small text file, so that a restart (or a start after a kill)
// lists the same jobs again in the same order: one line per job, "<kind> <state> <folder>",
// under a first line that names the format. Installs and updates only: a delete is never
// started again without the player's word, the launcher's own update is asked for anew.
#pragma once

#include "library/JobEndNotice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <vector>

// How a listed job waits: in line, paused by the player, or held while no session runs.
enum class ListedJobState { Queued, Paused, Held };

struct ListedJob {
    std::string FolderName; // the game's folder name, which names its catalog row
    GameJobKind Kind = GameJobKind::Install;
    ListedJobState How = ListedJobState::Queued;
    bool operator==(const ListedJob &) const = default;
};

namespace JobListText {

// Held jobs are written as queued: after a restart they wait for the session like any other.
QByteArray Write(const std::vector<ListedJob> &jobs);
// Lines it does not know (another kind, a damaged line, a second job of the same folder) are
// left out; a file of another format gives nothing.
std::vector<ListedJob> Read(QByteArrayView text);

} // namespace JobListText
