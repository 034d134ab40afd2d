// One file of a game compared with its manifest line: opened inside the game folder without
// following any link (in the path or at its end), read once, its size and CRC-32 compared.
#pragma once

#include "library/GameManifest.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// How a file differs from its manifest line.
enum class FileDamage {
    Intact,
    Missing,        // not there, or a file stands where one of its folders belongs
    NotAFile,       // a folder, a link or anything else stands where the file belongs
    SizeDiffers,
    ContentDiffers, // the size is right, the CRC-32 is not
    Unreadable,     // there, but opening or reading it failed
};

// A file descriptor of the game folder itself (a link in its place is not followed), or -1.
int OpenGameFolder(const std::filesystem::path &gameFolder);
// Opens `relative` beneath the folder `folderFd` for reading, refusing every link; -1 with
// errno set when it cannot (ELOOP for a link).
int OpenBeneath(int folderFd, const std::string &relative);

// Reads through one file at a time with a buffer of its own: one per thread.
class GameFileCheck {
public:
    explicit GameFileCheck(int gameFolderFd);

    // Compares the file; `read` is told of every block read (its bytes), and a true `stop`
    // ends the read early (the result is then Intact only if it had been read whole).
    FileDamage Check(const ManifestFile &file, const std::function<void(std::int64_t)> &read,
                     const std::atomic<bool> &stop);

private:
    int FolderFd;
    std::vector<unsigned char> Buffer;
};
