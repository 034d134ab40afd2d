#include "updates/VersionManifest.h"

#include "library/EntryNameCheck.h"
#include "updates/VersionNumbers.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <unordered_set>

namespace {

constexpr std::string_view Header = "quorvel-version-manifest 1\n";

// Reads the manifest line by line; every field must be exactly where it is expected.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> line()
    {
        const auto end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return line;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// The next space-separated field of `line`, removed from it.
std::string_view TakeField(std::string_view &line)
{
    const auto space = line.find(' ');
    const std::string_view field = line.substr(0, space);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    return field;
}

template <typename T>
std::optional<T> Number(std::string_view digits, int base, std::size_t maxDigits)
{
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || digits.size() > maxDigits || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<VersionManifest> Refuse(std::string *error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return std::nullopt;
}

void ListFolder(const std::filesystem::path &root, const std::filesystem::path &folder, std::vector<VersionFile> &files)
{
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        const auto status = entry.symlink_status();
        if (std::filesystem::is_directory(status)) {
            ListFolder(root, entry.path(), files);
            continue;
        }
        if (!std::filesystem::is_regular_file(status))
            throw std::runtime_error(path + " is not a regular file.");
        if (const auto refused = RefuseEntryName(path))
            throw std::runtime_error(path + ": " + EntryNameFaultText(*refused).toStdString());
        struct stat info {};
        const auto digest = DigestOfFile(entry.path());
        if (!digest || ::lstat(entry.path().c_str(), &info) != 0)
            throw std::runtime_error("Cannot read " + entry.path().string() + ".");
        files.push_back({path, digest->size, digest->crc32, digest->sha256, std::uint32_t(info.st_mode & 0777)});
    }
}

} // namespace

const VersionFile *VersionManifest::find(std::string_view path) const
{
    const auto at = std::lower_bound(files.begin(), files.end(), path,
                                     [](const VersionFile &file, std::string_view p) { return file.path < p; });
    return at != files.end() && at->path == path ? &*at : nullptr;
}

std::string WriteVersionManifest(const VersionManifest &manifest)
{
    std::string text(Header);
    text += "version " + manifest.version + "\nfiles " + std::to_string(manifest.files.size()) + "\n";
    char fields[64];
    for (const VersionFile &file : manifest.files) {
        std::snprintf(fields, sizeof fields, "%o %llu %08x ", unsigned(file.mode), static_cast<unsigned long long>(file.size),
                      unsigned(file.crc32));
        text += fields + HexOf(file.sha256) + " " + file.path + "\n";
    }
    return text;
}

std::optional<VersionManifest> ParseVersionManifest(std::string_view text, std::string *error)
{
    if (!text.starts_with(Header))
        return Refuse(error, "not a version manifest");
    LineReader lines(text.substr(Header.size()));
    VersionManifest manifest;
    const auto versionLine = lines.line();
    if (!versionLine || !versionLine->starts_with("version ") || !ParseGameVersion(versionLine->substr(8)))
        return Refuse(error, "bad version line");
    manifest.version = std::string(versionLine->substr(8));
    const auto countLine = lines.line();
    const auto count = countLine && countLine->starts_with("files ")
                           ? Number<std::size_t>(countLine->substr(6), 10, 7) : std::nullopt;
    if (!count || *count > MaxVersionFiles)
        return Refuse(error, "bad file count");
    // Every line holds at least the fixed fields, so a count the text cannot hold is refused
    // before anything is reserved.
    constexpr std::size_t ShortestLine = 1 + 1 + 1 + 1 + 8 + 1 + 64 + 1 + 1 + 1;
    if (*count > text.size() / ShortestLine)
        return Refuse(error, "file count beyond the text");
    manifest.files.reserve(*count);
    std::unordered_set<std::string_view> paths;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < *count; ++i) {
        auto line = lines.line();
        if (!line)
            return Refuse(error, "fewer files than counted");
        VersionFile file;
        const auto mode = Number<std::uint32_t>(TakeField(*line), 8, 4);
        const auto size = Number<std::uint64_t>(TakeField(*line), 10, 20);
        const std::string_view crc = TakeField(*line);
        const auto crc32 = crc.size() == 8 ? Number<std::uint32_t>(crc, 16, 8) : std::nullopt;
        const auto sha = Sha256FromHex(TakeField(*line));
        if (!mode || *mode > 0777 || !size || *size > MaxVersionFileSize || !crc32 || !sha)
            return Refuse(error, "bad fields in file line " + std::to_string(i + 1));
        if (RefuseEntryName(*line) || line->ends_with('/'))
            return Refuse(error, "refused path in file line " + std::to_string(i + 1));
        if (!manifest.files.empty() && !(manifest.files.back().path < *line))
            return Refuse(error, "paths twice or out of order at file line " + std::to_string(i + 1));
        total += *size;
        if (total > MaxVersionTotalSize)
            return Refuse(error, "files larger than the bound");
        file.mode = *mode;
        file.size = *size;
        file.crc32 = *crc32;
        file.sha256 = *sha;
        file.path = std::string(*line);
        manifest.files.push_back(std::move(file));
    }
    if (!lines.atEnd())
        return Refuse(error, "text after the last file");
    // A file may not stand where another file's folder is ("a" and "a/b").
    for (const VersionFile &file : manifest.files)
        paths.insert(file.path);
    if (const auto inside = NameInsideAnotherName(paths))
        return Refuse(error, "a file where a folder of " + std::string(*inside) + " is");
    return manifest;
}

VersionManifest ManifestOfFolder(const std::filesystem::path &folder, const std::string &version)
{
    VersionManifest manifest{version, {}};
    ListFolder(folder, folder, manifest.files);
    std::sort(manifest.files.begin(), manifest.files.end(),
              [](const VersionFile &a, const VersionFile &b) { return a.path < b.path; });
    return manifest;
}
