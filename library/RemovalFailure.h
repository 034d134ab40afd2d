// Why a folder (or a game's file) could not be removed, as data; the words the player reads
// are made by the window's texts (library/ui/LibraryTexts.h).
#pragma once

#include <QString>

enum class RemovalFault {
    OutsideRoot, // Path does not lie inside Root: nothing was removed
    NotRemoved,  // Path could not be removed, OsError says why
};

struct RemovalFailure {
    RemovalFault Fault = RemovalFault::NotRemoved;
    QString Path;
    QString Root;
    int OsError = 0; // errno
    bool operator==(const RemovalFailure &) const = default;
};
