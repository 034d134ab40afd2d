// A download kept for later: the ".part" file beside the target, and beside that a small
// record of what the server said of the whole file (its length and validators), so that a
// later attempt, even in a later run of the launcher, asks only for the rest, and only while
// the file on the server is still the same. The record may also stay beside the whole file
// once it is in place (see DownloadSettings::KeepRecordOfWholeFile): a job that dies before it
// has used the file (an extraction, a check) leaves it for the next one, which then only asks
// the server whether it is still the same. The record describes the part while there is one.
#pragma once

#include "download/TransferRequest.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct PartValidators {
    std::int64_t Length = -1;
    std::string ETag;
    std::string LastModified;

    static PartValidators FromReply(const ReplyHeaders &reply);
    // A known length and a validator that If-Range accepts (a strong ETag, or a date).
    bool AllowResume() const;
    // The If-Range value: the strong ETag when there is one, else the date.
    std::string IfRange() const;
    bool operator==(const PartValidators &) const = default;
};

namespace PartialDownload {

std::filesystem::path PartPath(const std::filesystem::path &target);
std::filesystem::path RecordPath(const std::filesystem::path &target);

// The record of the part of `target`; nothing when there is none or it cannot be read.
std::optional<PartValidators> LoadRecord(const std::filesystem::path &target);
// Written whole or not at all (a temporary file renamed into place).
bool SaveRecord(const std::filesystem::path &target, const PartValidators &validators);
// The bytes of the kept part; -1 when there is none.
std::int64_t KeptBytes(const std::filesystem::path &target);
// The bytes of the whole file kept at `target`: no part, a record, and the recorded length;
// -1 when there is none.
std::int64_t WholeBytes(const std::filesystem::path &target);
// A whole file kept, or a part that holds every byte of it (a stop between the last byte and
// its move into place): a later download needs nothing but the size query.
bool HoldsEveryByte(const std::filesystem::path &target);
// Removes the part and its record, and the whole file the record describes.
void Forget(const std::filesystem::path &target);
// The whole file stays where it is, no longer kept for a later job (its record goes).
void Release(const std::filesystem::path &target);

// Moves what is kept of `from` (its part and record, or the whole file with its record) to
// `to`, a name in another folder of the same disk, unless `to` already keeps something. Used
// when downloads move to another folder (a part left by an older launcher). Blocks.
void MoveKept(const std::filesystem::path &from, const std::filesystem::path &to);

// For a clean-up of the download folder: a part that has its record, a whole file that has
// its record, or the record of either, is kept for a later job; everything else may go.
bool IsKeptForResume(const std::filesystem::path &file);

} // namespace PartialDownload
