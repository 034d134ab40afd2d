// Puts files from a staging folder at their paths inside a game folder, each by one rename,
// never through a link: a link, file or folder standing where one of the path's folders or
// the file belongs is moved aside into the staging folder first, a missing folder is made.
// Until Undo() or the end, every step is remembered; Undo() takes them back in reverse, so a
// failure part-way leaves the game folder as it was.
#pragma once

#include "platform/PosixFile.h"

#include <memory>
#include <string>
#include <vector>

class StagedReplacement {
public:
    StagedReplacement(int gameFolderFd, int stagingFd);

    // Moves staging/<stagedName> to <game>/<relative> with `mode`; false when it cannot.
    bool Place(const std::string &stagedName, const std::string &relative, unsigned mode);
    void Undo();

private:
    enum class Kind { MadeFolder, MovedAside, Placed };
    struct Step {
        Kind What;
        std::shared_ptr<PosixFile::Fd> Folder; // the folder the name is in
        std::string Name;
        std::string InStaging;                 // MovedAside, Placed: its name in the staging folder
    };
    bool MoveAside(const std::shared_ptr<PosixFile::Fd> &folder, const std::string &name);

    int GameFd;
    int StagingFd;
    std::vector<Step> Steps;
    int Asides = 0;
};
