// HEAD and GET of the files in the download folder; Range requests get 206. Every reply names
// the file's version (ETag, Last-Modified): a client continuing a download sends it back in
// If-Range and gets the whole file when the file has changed since.
#pragma once

#include "service/HttpMessage.h"
#include "service/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// A plain file name: letters, digits, '.', '_', '-', not starting with '.'. Anything that could
// name another folder ("..", "/", "\", NUL, percent-decoded tricks) fails.
bool IsPlainFileName(std::string_view name);

// A regular file of `folder` by its plain name, open for reading: the whole file as a slice to
// send, and its modification time. No link is followed (a link in the folder could point
// anywhere, inside or out); nothing for a refused name, a missing file, a link or anything but
// a regular file. Every route that serves files of the data folder opens them with this.
struct FolderFile {
    std::shared_ptr<FileSlice> slice; // from offset 0, the file's length
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
};
std::optional<FolderFile> OpenFolderFile(const std::filesystem::path &folder, std::string_view name);

// What a Range header asks of a file of `size` bytes. One range is served as asked; several
// ranges (which no launcher sends) get the whole file, as the standard allows; a malformed or
// unsatisfiable one gets 416.
struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable } kind = Kind::Whole;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
ByteRange ResolveByteRange(std::string_view header, std::uint64_t size);

// The validators of a file: a strong ETag from its modification time and size, and the
// modification time as an HTTP date.
std::string EntityTagOf(std::int64_t modifiedSeconds, std::int64_t modifiedNanoseconds, std::uint64_t size);
std::string HttpDateOf(std::int64_t secondsSinceEpoch);

// Streams the file from disk (never held in memory); 404 for a missing or refused name.
void HandleDownload(const DataFolder &folder, const HttpRequest &request, HttpReply &response);

} // namespace service
