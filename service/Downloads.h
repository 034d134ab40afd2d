// HEAD and GET of the files in the download folder; Range requests get 206. Every reply names
// the file's version (ETag, Last-Modified): a client continuing a download sends it back in
// If-Range and gets the whole file when the file has changed since.
#pragma once

#include "service/HttpMessage.h"
#include "service/DataFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace service {

// A plain file name: letters, digits, '.', '_', '-', not starting with '.'. Anything that could
// name another folder ("..", "/", "\", NUL, percent-decoded tricks) fails.
bool IsPlainFileName(std::string_view name);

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
