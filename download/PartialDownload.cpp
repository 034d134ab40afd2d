#include "download/PartialDownload.h"

#include <charconv>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view PartSuffix = ".part";
// Does not itself end in ".part", so a record is never mistaken for a part in IsKeptForResume().
constexpr std::string_view RecordSuffix = ".part.resume";

// Header values come from the server: a record line must stay one line.
bool IsOneLine(const std::string &value)
{
    return value.find_first_of("\r\n") == std::string::npos;
}

bool EndsWith(const std::string &text, std::string_view suffix)
{
    // The size test comes first to keep the subtraction from wrapping around; a text that is
    // nothing but the suffix does not match.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The size of a regular file (a link is not followed); -1 for anything else.
std::int64_t RegularFileBytes(const fs::path &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return std::int64_t(info.st_size);
}

bool IsRegularFile(const fs::path &path)
{
    return RegularFileBytes(path) >= 0;
}
} // namespace

PartValidators PartValidators::FromReply(const ReplyHeaders &reply)
{
    return {reply.ContentLength, reply.ETag, reply.LastModified};
}

bool PartValidators::AllowResume() const
{
    // A weak tag (W/"abc") does not promise identical bytes, so alone it is not enough. Together
    // with a Last-Modified value resuming is allowed, and IfRange() then picks that value.
    const bool strongTag = !ETag.empty() && !ETag.starts_with("W/");
    return Length > 0 && (strongTag || !LastModified.empty()) && IsOneLine(ETag) && IsOneLine(LastModified);
}

std::string PartValidators::IfRange() const
{
    // Meant to be called once AllowResume() holds; without a strong tag or a date the result is
    // empty.
    return !ETag.empty() && !ETag.starts_with("W/") ? ETag : LastModified;
}

namespace PartialDownload {

fs::path PartPath(const fs::path &target)
{
    return target.string() + std::string(PartSuffix);
}

fs::path RecordPath(const fs::path &target)
{
    return target.string() + std::string(RecordSuffix);
}

std::optional<PartValidators> LoadRecord(const fs::path &target)
{
    std::ifstream in(RecordPath(target));
    std::string length, etag, modified;
    if (!std::getline(in, length) || !std::getline(in, etag) || !std::getline(in, modified))
        return std::nullopt;
    if (!length.starts_with("length ") || !etag.starts_with("etag ") || !modified.starts_with("last-modified "))
        return std::nullopt;
    PartValidators validators;
    // 7, 5 and 14 are the lengths of "length ", "etag " and "last-modified ". A missing validator
    // is stored as a line with nothing behind its prefix.
    const std::string_view digits = std::string_view(length).substr(7);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), validators.Length);
    // The number must fill the rest of the line: "length 1000x" is refused, and so is a line
    // without digits.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    validators.ETag = etag.substr(5);
    validators.LastModified = modified.substr(14);
    // Catches what parses but cannot be used, such as a length of 0 or -5.
    if (!validators.AllowResume())
        return std::nullopt;
    return validators;
}

bool SaveRecord(const fs::path &target, const PartValidators &validators)
{
    if (!validators.AllowResume())
        return false;
    const fs::path record = RecordPath(target);
    // Written under another name and then renamed, so a reader finds the old record or the
    // complete new one, never half a record. The inner block closes the stream before the rename.
    const fs::path written = record.string() + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << "length " << validators.Length << "\netag " << validators.ETag << "\nlast-modified "
            << validators.LastModified << "\n";
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(written, record, error);
    return !error;
}

std::int64_t KeptBytes(const fs::path &target)
{
    return RegularFileBytes(PartPath(target));
}

std::int64_t WholeBytes(const fs::path &target)
{
    if (IsRegularFile(PartPath(target)))
        return -1;
    const std::int64_t bytes = RegularFileBytes(target);
    const std::optional<PartValidators> record = bytes >= 0 ? LoadRecord(target) : std::nullopt;
    return record && record->Length == bytes ? bytes : -1;
}

bool HoldsEveryByte(const fs::path &target)
{
    if (WholeBytes(target) >= 0)
        return true;
    const std::optional<PartValidators> record = LoadRecord(target);
    return record && KeptBytes(target) == record->Length;
}

void Forget(const fs::path &target)
{
    if (WholeBytes(target) >= 0)
        ::unlink(target.c_str());
    ::unlink(PartPath(target).c_str());
    ::unlink(RecordPath(target).c_str());
}

void Release(const fs::path &target)
{
    if (!IsRegularFile(PartPath(target)))
        ::unlink(RecordPath(target).c_str());
}

void MoveKept(const fs::path &from, const fs::path &to)
{
    if (!IsRegularFile(RecordPath(from)) || IsRegularFile(RecordPath(to)) || IsRegularFile(PartPath(to)))
        return;
    std::error_code error;
    const bool whole = WholeBytes(from) >= 0;
    if (IsRegularFile(PartPath(from)))
        fs::rename(PartPath(from), PartPath(to), error);
    else if (whole)
        fs::rename(from, to, error);
    else
        return; // a record alone keeps nothing
    if (!error)
        fs::rename(RecordPath(from), RecordPath(to), error);
}

bool IsKeptForResume(const fs::path &file)
{
    const std::string name = file.string();
    if (EndsWith(name, RecordSuffix)) {
        const fs::path target = name.substr(0, name.size() - RecordSuffix.size());
        return IsRegularFile(file) && (IsRegularFile(PartPath(target)) || WholeBytes(target) >= 0);
    }
    if (EndsWith(name, PartSuffix)) {
        const fs::path target = name.substr(0, name.size() - PartSuffix.size());
        return IsRegularFile(file) && IsRegularFile(RecordPath(target));
    }
    return WholeBytes(file) >= 0;
}

} // namespace PartialDownload
