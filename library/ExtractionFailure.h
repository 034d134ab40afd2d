// Why an extraction (its archive's check, the writing of its entries, the placing of the game)
// failed, as data: the fault and the values its words need. The words the player reads are
// made by the window's texts (library/ui/LibraryTexts.h).
#pragma once

#include "library/EntryNameCheck.h"
#include "library/ExtractionState.h"

#include <QString>
#include <cstdint>
#include <string>

// How the archive as a whole is damaged (ArchiveDamaged).
enum class ArchiveDamage {
    EndUnreadable,       // its last bytes cannot be read
    NoEndRecord,         // no end of central directory
    Zip64EndUnreadable,
    DirectoryDoesNotFit, // the end record places the directory outside the file
    DirectoryUnreadable,
    RecordCutShort,      // a central record runs past the directory
    ExtraFieldCutShort,
    BeyondAnyFile,       // an entry's size or offset beyond INT64_MAX
    ReadTwoWays,         // our reading of the directory is not libzip's
    OpenRefused,         // libzip refused to open it: Text, its words
};

// Why one entry is refused before anything is written (EntryRefused).
enum class EntryRefusal {
    BadName,                // Name says why
    FileWithFolderName,     // its Unix mode says file, its name ends in "/"
    FolderWithoutSlash,
    SymbolicLink,
    Device,
    Fifo,
    NotRegular,             // any other Unix file type
    Encrypted,
    SizeUnknown,
    NamedTwice,
    FileAndFolder,          // the name is both a file and a folder
    FolderWithData,
    CompressionUnsupported,
    SizesBeyondAnyDisk,     // the entries' sizes overflow when added up
    OverlapsNext,           // Other: the entry whose local header or data it reaches over
    ReachesDirectory,       // its data reach into the central directory
    NoLocalHeader,          // none where the central directory says
};

// Why one entry could not be written (EntryNotExtracted).
enum class EntryWriteFault {
    System,                // OsError: errno
    LocalHeaderUnreadable,
    DataInDirectory,       // its local header places its data in the central directory
    DataOverNext,          // ... over the next entry
    HoldsMore,             // Limit: its declared size
    EndsEarly,             // Number: the bytes it gave, Limit: its declared size
    CrcMismatch,
    DataUnreadable,
    DataDamaged,
    ArchiveNotReopened,    // Text: libzip's words
    Library,               // Text: libzip's words for the entry
};

// Why the game could not be put in place, or its staging folder made (see GamePlacement.h).
enum class PlacementFault {
    PathFailed,         // Path: what could not be made, moved or removed; OsError says why
    OutsideGameFolder,  // Path would lie outside the game folder
    StagingNotMade,     // OsError: mkdtemp's errno
    NotAssembled,       // an update's copy beside the game cannot be made; Detail says why
    NotSwitched,        // that copy cannot take the game's place; Detail says why
};

struct PlacementFailure {
    PlacementFault Fault = PlacementFault::PathFailed;
    std::string Path;
    int OsError = 0;
    std::string Detail;
    bool operator==(const PlacementFailure &) const = default;
};

enum class ExtractionFault {
    ArchiveUnreadable,   // OsError: why, 0 when nothing says
    ArchiveDamaged,      // Damage says how
    EntryUnreadable,     // Number: the entry's index
    EntryRefused,        // Entry: its raw name, Refusal says why
    AllEntriesShareData, // Number: the entries
    UnpacksTooLarge,     // Number: the bytes it unpacks to, Limit: the most the game may take
    NoRoom,              // Number: the bytes it unpacks to
    SystemFailed,        // OsError: errno (no memory for a worker's buffers)
    ArchiveNotReopened,  // a worker cannot open the archive again
    FolderNotMade,       // Entry: the folder of the archive
    EntryNotExtracted,   // Entry: its name, Write says why
    ArchiveChanged,      // the file downloaded is not the one read while it downloaded
    StagingFailed,       // Placement says why
    NotPlaced,           // Placement says why: the game folder cannot be filled
};

struct ExtractionFailure {
    ExtractionFault Fault = ExtractionFault::ArchiveUnreadable;
    ArchiveDamage Damage = ArchiveDamage::OpenRefused;
    EntryRefusal Refusal = EntryRefusal::BadName;
    EntryNameFault Name = EntryNameFault::EmptyOrTooLong;
    EntryWriteFault Write = EntryWriteFault::System;
    PlacementFailure Placement;
    std::string Entry; // raw bytes of the archive
    std::string Other;
    std::int64_t Number = 0;
    std::int64_t Limit = 0;
    int OsError = 0;
    QString Text;
    // What was being extracted: set by the job that ends with the failure.
    ExtractionMode Mode = ExtractionMode::Install;
    QString Folder;
    bool operator==(const ExtractionFailure &) const = default;
};

// The failures made in more than one place.
inline ExtractionFailure RefusedEntry(std::string entry, EntryRefusal why, std::string other = {})
{
    ExtractionFailure failure;
    failure.Fault = ExtractionFault::EntryRefused;
    failure.Refusal = why;
    failure.Entry = std::move(entry);
    failure.Other = std::move(other);
    return failure;
}
inline ExtractionFailure DamagedArchive(ArchiveDamage how, QString text = {})
{
    ExtractionFailure failure;
    failure.Fault = ExtractionFault::ArchiveDamaged;
    failure.Damage = how;
    failure.Text = std::move(text);
    return failure;
}
inline ExtractionFailure FailureOf(ExtractionFault fault, std::int64_t number = 0, std::int64_t limit = 0)
{
    ExtractionFailure failure;
    failure.Fault = fault;
    failure.Number = number;
    failure.Limit = limit;
    return failure;
}
// ArchiveUnreadable, SystemFailed: what the system's error number says.
inline ExtractionFailure SystemFailure(ExtractionFault fault, int osError)
{
    ExtractionFailure failure = FailureOf(fault);
    failure.OsError = osError;
    return failure;
}
// StagingFailed, NotPlaced.
inline ExtractionFailure PlacementFailed(ExtractionFault fault, PlacementFailure why)
{
    ExtractionFailure failure = FailureOf(fault);
    failure.Placement = std::move(why);
    return failure;
}
