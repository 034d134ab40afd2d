// Why a download failed, as data: the kind of fault and the values its words need. The
// words the player reads are made by the window's texts (library/ui/LibraryTexts.h).
#pragma once

#include <QString>
#include <cstdint>

enum class DownloadFault {
    NotAPlainName,      // the file name could point outside the folder
    HttpStatus,         // Number: the status
    AnnouncedTooLarge,  // Number: the length announced, Limit: the most the file may have
    ReplyLengthDiffers, // Number: the length the size query announced, Limit: the reply's
    MoreThanAllowed,    // Limit: the most the file may have
    MoreThanAnnounced,  // Limit: the length announced
    EndedEarly,         // Number: the bytes that came, Limit: the length announced
    WrongRange,         // Text: the range the server sent, Other: the one asked for
    NoRoom,             // Number: the file's length
    Stalled,            // Seconds: how long no byte came
    ConnectionClosed,   // Number: the bytes that came, Limit: the length expected
    Transport,          // Text: the transport library's description
    FileError,          // Step: what could not be done with the file, OsError: errno
    FolderNotMade,      // Text: the folder the download goes into
    // A part of a file fetched by range (FileRangeJob):
    RangesNotServed,    // the server serves no parts of the file (or gives no validator)
    NoBytesThere,       // the file ends before the part
    PartTooLong,        // Limit: the most the part may have
    NotThePartAsked,    // the reply is not the part asked for of the file the size query saw
};

// What could not be done with the download's file (FileError).
enum class DownloadFileStep { Create, OpenKeptPart, Write, PutInPlace };

struct DownloadFailure {
    DownloadFault Fault = DownloadFault::Transport;
    std::int64_t Number = 0;
    std::int64_t Limit = 0;
    double Seconds = 0;
    QString Text;
    QString Other;
    DownloadFileStep Step = DownloadFileStep::Write;
    int OsError = 0;
    // The file fetched (its path, or for FolderNotMade its name), and the bytes of it kept for
    // the next download: set by the job that ends with the failure.
    QString File;
    std::int64_t KeptBytes = 0;
    bool operator==(const DownloadFailure &) const = default;
};
