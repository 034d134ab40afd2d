#include "library/GameManifest.h"

#include "library/ArchivePlan.h"
#include "library/EntryNameCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::string_view Magic = "quorvel-manifest";
constexpr unsigned FormatVersion = 1;
constexpr std::size_t MaxFieldBytes = 1024;
constexpr std::size_t LocalHeaderBytes = 30;

bool IsPlainField(std::string_view field)
{
    return field.size() <= MaxFieldBytes
        && std::none_of(field.begin(), field.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool IsArchiveName(std::string_view name)
{
    return !RefuseEntryName(name) && name.find('/') == std::string_view::npos;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos || fields.size() > 16)
            return fields;
        at = tab + 1;
    }
}

// A number with no sign, no blank and nothing after it, within `max`.
template <typename T> bool Number(std::string_view text, T &value, int base = 10, T max = std::numeric_limits<T>::max())
{
    if (text.empty() || text.size() > 20 || text.front() == '+' || text.front() == '-')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && value <= max;
}

void Append(std::string &out, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            out += '\t';
        out += field;
        first = false;
    }
    out += '\n';
}

std::string Octal(unsigned mode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%o", mode);
    return text;
}

std::string Hex(std::uint32_t crc)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

// Neither a path given twice nor a file that is a folder of another ("a" and "a/b").
bool NamesAreDistinct(const std::vector<ManifestFile> &files)
{
    std::unordered_set<std::string_view> names;
    names.reserve(files.size());
    for (const ManifestFile &file : files)
        if (!names.insert(file.Path).second)
            return false;
    return !NameInsideAnotherName(names);
}

} // namespace

std::int64_t GameManifest::TotalBytes() const
{
    std::int64_t total = 0;
    for (const ManifestFile &file : Files)
        total += file.Size;
    return total;
}

std::string WriteManifest(const GameManifest &manifest)
{
    std::string out;
    out.reserve(64 + manifest.Files.size() * 96);
    Append(out, {Magic, std::to_string(FormatVersion)});
    for (const ManifestArchive &archive : manifest.Archives)
        Append(out, {"archive", std::to_string(archive.Validators.Length), archive.Name, archive.Version,
                     archive.Validators.ETag, archive.Validators.LastModified});
    for (const ManifestFile &file : manifest.Files)
        Append(out, {"file", std::to_string(file.Archive), std::to_string(file.Size), Hex(file.Crc), Octal(file.Mode),
                     std::to_string(file.Method), std::to_string(file.CompressedSize), std::to_string(file.EntryOffset),
                     std::to_string(file.EntryLimit), file.Path});
    Append(out, {"end", std::to_string(manifest.Files.size())});
    return out;
}

std::variant<GameManifest, ManifestRefusal> ReadManifest(std::string_view text)
{
    if (std::int64_t(text.size()) > MaxManifestBytes)
        return ManifestRefusal{ManifestFault::TooLarge, 0};
    GameManifest manifest;
    int lineNumber = 0;
    bool ended = false;
    std::int64_t totalBytes = 0;
    const auto refuse = [&](ManifestFault fault) { return ManifestRefusal{fault, lineNumber}; };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string_view::npos)
            return refuse(ManifestFault::Truncated); // a last line without its end
        const std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        ++lineNumber;
        const std::vector<std::string_view> f = Fields(line);
        if (ended)
            return refuse(ManifestFault::BadLine); // nothing follows the end line
        if (lineNumber == 1) {
            unsigned version = 0;
            if (f.size() != 2 || f[0] != Magic || !Number(f[1], version))
                return refuse(ManifestFault::NotAManifest);
            if (version != FormatVersion)
                return refuse(ManifestFault::NewerFormat);
            continue;
        }
        if (f[0] == "archive") {
            if (f.size() != 6)
                return refuse(ManifestFault::BadLine);
            if (!manifest.Files.empty() || manifest.Archives.size() >= MaxManifestArchives)
                return refuse(ManifestFault::BadArchive);
            ManifestArchive archive;
            if (!Number(f[1], archive.Validators.Length))
                return refuse(ManifestFault::BadLine);
            if (!IsArchiveName(f[2]) || !IsPlainField(f[3]) || !IsPlainField(f[4]) || !IsPlainField(f[5]))
                return refuse(ManifestFault::BadArchive);
            archive.Name = f[2];
            archive.Version = f[3];
            archive.Validators.ETag = f[4];
            archive.Validators.LastModified = f[5];
            manifest.Archives.push_back(std::move(archive));
        } else if (f[0] == "file") {
            if (f.size() != 10)
                return refuse(ManifestFault::BadLine);
            if (manifest.Files.size() >= MaxManifestFiles)
                return refuse(ManifestFault::TooManyFiles);
            ManifestFile file;
            if (!Number(f[1], file.Archive) || !Number(f[2], file.Size) || f[3].size() != 8 || !Number(f[3], file.Crc, 16)
                || !Number(f[4], file.Mode, 8, 0777u) || !Number(f[5], file.Method) || !Number(f[6], file.CompressedSize)
                || !Number(f[7], file.EntryOffset) || !Number(f[8], file.EntryLimit))
                return refuse(ManifestFault::BadLine);
            if (RefuseEntryName(f[9]) || f[9].back() == '/')
                return refuse(ManifestFault::BadName);
            file.Path = f[9];
            if (file.Archive >= manifest.Archives.size())
                return refuse(ManifestFault::BadEntry);
            const std::int64_t archiveLength = manifest.Archives[file.Archive].Validators.Length;
            // The entry's header and data lie before its limit, and the limit inside its archive.
            const std::int64_t room = file.EntryLimit - file.EntryOffset;
            if (file.EntryLimit < file.EntryOffset || std::uint64_t(room) < LocalHeaderBytes
                || file.CompressedSize > room - std::int64_t(LocalHeaderBytes) || file.EntryLimit > archiveLength
                || __builtin_add_overflow(totalBytes, file.Size, &totalBytes))
                return refuse(ManifestFault::BadEntry);
            manifest.Files.push_back(std::move(file));
        } else if (f[0] == "end") {
            std::size_t count = 0;
            if (f.size() != 2 || !Number(f[1], count))
                return refuse(ManifestFault::BadLine);
            if (count != manifest.Files.size())
                return refuse(ManifestFault::Truncated);
            ended = true;
        } else {
            return refuse(ManifestFault::BadLine);
        }
    }
    if (lineNumber == 0)
        return refuse(ManifestFault::NotAManifest);
    if (!ended)
        return refuse(ManifestFault::Truncated);
    if (!NamesAreDistinct(manifest.Files))
        return ManifestRefusal{ManifestFault::NameTwice, 0};
    return manifest;
}

GameManifest ManifestOfPlan(const ArchivePlan &plan, const ManifestArchive &archive)
{
    GameManifest manifest;
    manifest.Archives.push_back(archive);
    manifest.Archives.back().Validators.Length = plan.ArchiveBytes;
    manifest.Files.reserve(plan.Files.size());
    for (const PlannedFile &planned : plan.Files) {
        ManifestFile file;
        file.Path = planned.Name;
        file.Size = planned.Size;
        file.Crc = planned.Crc.value_or(0);
        file.Mode = planned.Mode;
        file.Method = planned.Method.value_or(0);
        file.CompressedSize = planned.CompressedSize;
        file.EntryOffset = planned.LocalHeaderOffset;
        file.EntryLimit = planned.DataLimit;
        manifest.Files.push_back(std::move(file));
    }
    return manifest;
}

GameManifest MergeManifests(const GameManifest &base, const GameManifest &update)
{
    std::unordered_map<std::string_view, const ManifestFile *> replaced;
    for (const ManifestFile &file : update.Files)
        replaced.emplace(file.Path, &file);
    // The files that stay, then the update's, each from an archive renumbered in a list that
    // keeps only the archives still used.
    std::vector<std::pair<const ManifestFile *, const ManifestArchive *>> files;
    for (const ManifestFile &file : base.Files)
        if (!replaced.count(file.Path))
            files.emplace_back(&file, &base.Archives.at(file.Archive));
    for (const ManifestFile &file : update.Files)
        files.emplace_back(&file, &update.Archives.at(file.Archive));

    GameManifest merged;
    std::map<const ManifestArchive *, std::uint32_t> numbers;
    const auto number = [&](const ManifestArchive *archive) {
        const auto [it, added] = numbers.emplace(archive, std::uint32_t(merged.Archives.size()));
        if (added)
            merged.Archives.push_back(*archive);
        return it->second;
    };
    merged.Files.reserve(files.size());
    for (const auto &[file, archive] : files) {
        merged.Files.push_back(*file);
        merged.Files.back().Archive = number(archive);
    }
    return merged;
}
