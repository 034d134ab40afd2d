#include "service/Downloads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <charconv>
#include <optional>
#include <cctype>
#include <memory>

namespace service {

namespace {

void RefuseDownload(HttpReply &response)
{
    response.status = 404;
    response.setText("Not found.\n");
}

// Accepts decimal digits and nothing else: an empty text, a sign, a space, trailing characters as
// in "12x" or a number beyond 64 bits gives nullopt.
std::optional<std::uint64_t> ParseOffset(std::string_view digits)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::string ContentTypeOf(std::string_view name)
{
    return name.ends_with(".zip") ? "application/zip" : "application/octet-stream";
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    // The characters are taken as unsigned char because std::isalnum is undefined for negative
    // values, which bytes above 127 could otherwise become.
    return !name.empty() && name.size() <= 255 && name.front() != '.'
           && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                  return std::isalnum(c) || c == '.' || c == '_' || c == '-';
              });
}

ByteRange ResolveByteRange(std::string_view header, std::uint64_t size)
{
    using Kind = ByteRange::Kind;
    if (header.empty())
        return {Kind::Whole, 0, size};
    constexpr std::string_view Unit = "bytes=";
    if (!header.starts_with(Unit))
        return {Kind::Unsatisfiable};
    const std::string_view spec = header.substr(Unit.size());
    if (spec.find(',') != std::string_view::npos)
        return {Kind::Whole, 0, size};
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos)
        return {Kind::Unsatisfiable};
    const auto first = spec.substr(0, dash), last = spec.substr(dash + 1);
    // For 2000 bytes, "bytes=-500" gives offset 1500 and length 500. A count above the size is cut
    // to it, so the part then starts at 0 and covers the whole file, still as a Part.
    if (first.empty()) { // the last N bytes
        const auto count = ParseOffset(last);
        if (!count || *count == 0 || size == 0)
            return {Kind::Unsatisfiable};
        const std::uint64_t length = std::min(*count, size);
        return {Kind::Part, size - length, length};
    }
    const auto from = ParseOffset(first);
    // An open end such as "500-" becomes the largest number and is cut to the last byte below.
    const auto to = last.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : ParseOffset(last);
    if (!from || !to || *from > *to || *from >= size)
        return {Kind::Unsatisfiable};
    // Both ends are inclusive, hence the + 1: "0-499" is 500 bytes, and "500-" of 2000 bytes is
    // 1500. The check above has made sure that `from` is below `size`, so `size - 1` cannot wrap
    // around for an empty file.
    return {Kind::Part, *from, std::min(*to, size - 1) - *from + 1};
}

std::string EntityTagOf(std::int64_t modifiedSeconds, std::int64_t modifiedNanoseconds, std::uint64_t size)
{
    // Three numbers of at most 16 hex digits, two separators and two quotes make 52 characters, so
    // the text always fits. Seconds 16, nanoseconds 0 and size 255 give "10.0-ff", quotes
    // included.
    char text[64];
    std::snprintf(text, sizeof text, "\"%llx.%llx-%llx\"", static_cast<unsigned long long>(modifiedSeconds),
                  static_cast<unsigned long long>(modifiedNanoseconds), static_cast<unsigned long long>(size));
    return text;
}

std::string HttpDateOf(std::int64_t secondsSinceEpoch)
{
    // HTTP dates use English names whatever the process's locale, so they come from these tables
    // and not from strftime. Second 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
    static constexpr const char *Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char *Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::time_t(secondsSinceEpoch);
    std::tm utc {};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", Days[utc.tm_wday], utc.tm_mday,
                  Months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<FolderFile> OpenFolderFile(const std::filesystem::path &folder, std::string_view name)
{
    // A plain name names no other folder, so the last component is the only possible link.
    if (!IsPlainFileName(name))
        return std::nullopt;
    auto file = std::make_shared<FileSlice>();
    // Without O_NONBLOCK, opening a FIFO would wait for a writer, on a network thread.
    file->fd = ::open((folder / name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (file->fd < 0 || ::fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    file->length = std::uint64_t(info.st_size);
    return FolderFile{std::move(file), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

void HandleDownload(const DataFolder &folder, const HttpRequest &request, HttpReply &response)
{
    const std::string name = request.matches.size() > 1 ? request.matches[1] : std::string();
    auto opened = OpenFolderFile(folder.downloads(), name);
    if (!opened)
        return RefuseDownload(response);
    auto &file = opened->slice;
    const std::uint64_t size = file->length;
    const std::string entityTag = EntityTagOf(opened->modifiedSeconds, opened->modifiedNanoseconds, size);
    const std::string modified = HttpDateOf(opened->modifiedSeconds);
    // A range guarded by a validator that is no longer the file's: the whole (new) file.
    const std::string ifRange = request.header("If-Range");
    const bool rangeStands = ifRange.empty() || ifRange == entityTag || ifRange == modified;
    const ByteRange range = ResolveByteRange(rangeStands ? request.header("Range") : std::string(), size);
    response.setHeader("Accept-Ranges", "bytes");
    response.setHeader("ETag", entityTag);
    response.setHeader("Last-Modified", modified);
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        response.status = 416;
        response.setHeader("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    if (range.kind == ByteRange::Kind::Part) {
        response.status = 206;
        response.setHeader("Content-Range", "bytes " + std::to_string(range.offset) + "-"
                                                + std::to_string(range.offset + range.length - 1) + "/"
                                                + std::to_string(size));
    }
    ::posix_fadvise(file->fd, off_t(range.offset), off_t(range.length), POSIX_FADV_SEQUENTIAL);
    file->offset = range.offset;
    file->length = range.length;
    response.contentType = ContentTypeOf(name);
    response.file = std::move(file);
}

} // namespace service
