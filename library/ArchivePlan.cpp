#include "library/ArchivePlan.h"

#include "library/ArchiveOpener.h"
#include "library/ArchiveReader.h"
#include "library/CentralDirectory.h"
#include "library/EntryNameCheck.h"
#include "library/EntryOverlapCheck.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unordered_map>
#include <zip.h>

namespace {

// zip_discard closes the handle without writing anything back, which suits a handle that is only
// read from.
struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};

// The refusal the stored Unix mode gives, or nothing when it is acceptable or the entry
// carries no Unix mode.
std::optional<EntryRefusal> RefuseUnixType(unsigned mode, bool folderName)
{
    switch (mode & S_IFMT) {
    case 0:
        return std::nullopt;
    case S_IFREG:
        return folderName ? std::optional(EntryRefusal::FileWithFolderName) : std::nullopt;
    case S_IFDIR:
        return folderName ? std::nullopt : std::optional(EntryRefusal::FolderWithoutSlash);
    case S_IFLNK:
        return EntryRefusal::SymbolicLink;
    case S_IFCHR:
    case S_IFBLK:
        return EntryRefusal::Device;
    case S_IFIFO:
        return EntryRefusal::Fifo;
    default:
        return EntryRefusal::NotRegular;
    }
}

} // namespace

std::variant<ArchivePlan, ExtractionFailure> PlanArchive(const std::filesystem::path &archive)
{
    std::error_code error;
    (void)std::filesystem::file_size(archive, error);
    if (error)
        return SystemFailure(ExtractionFault::ArchiveUnreadable, error.value());
    return PlanArchive(ArchiveOpener{archive, nullptr}, true);
}

namespace {

// The plan of the archive libzip opened as `zip`.
std::variant<ArchivePlan, ExtractionFailure> PlanEntries(const ArchiveOpener &archive, zip_t *zip, bool whole,
                                               std::int64_t archiveBytes)
{
    ArchivePlan plan;
    plan.ArchiveBytes = archiveBytes;
    ArchiveReader reader(archive);
    if (!reader.IsOpen())
        return FailureOf(ExtractionFault::ArchiveUnreadable);
    auto directoryRead = ReadCentralDirectory(reader, plan.ArchiveBytes);
    if (auto *why = std::get_if<ArchiveDamage>(&directoryRead))
        return DamagedArchive(*why);
    const CentralDirectory &directory = std::get<CentralDirectory>(directoryRead);

    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // Our reading must be libzip's: the same entries, names and sizes (offsets it does not tell).
    const ExtractionFailure readTwoWays = DamagedArchive(ArchiveDamage::ReadTwoWays);
    if (count < 0 || directory.Records.size() != std::size_t(count))
        return readTwoWays;
    plan.ZipEntryCount = int(count);
    std::unordered_map<std::string, bool> named; // every entry's name, without a final "/" -> folder
    std::set<std::string> folders;          // named and implied folders
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name)
            return FailureOf(ExtractionFault::EntryUnreadable, std::int64_t(i));
        const std::string_view rawName(st.name);
        const auto refuse = [&](EntryRefusal why) { return RefusedEntry(std::string(rawName), why); };
        if (auto why = RefuseEntryName(rawName)) {
            ExtractionFailure failure = refuse(EntryRefusal::BadName);
            failure.Name = *why;
            return failure;
        }
        const bool folderName = rawName.back() == '/';
        const std::string name(folderName ? rawName.substr(0, rawName.size() - 1) : rawName);

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &opsys, &attributes);
        const unsigned unixMode = opsys == ZIP_OPSYS_UNIX ? attributes >> 16 : 0;
        if (auto why = RefuseUnixType(unixMode, folderName))
            return refuse(*why);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return refuse(EntryRefusal::Encrypted);
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)
            || st.size > zip_uint64_t(INT64_MAX) || st.comp_size > zip_uint64_t(INT64_MAX))
            return refuse(EntryRefusal::SizeUnknown);
        if (const CentralRecord &record = directory.Records[std::size_t(i)]; record.Name != rawName
            || record.Size != std::int64_t(st.size) || record.CompressedSize != std::int64_t(st.comp_size))
            return readTwoWays;
        if (const auto [it, added] = named.emplace(name, folderName); !added)
            return refuse(it->second == folderName ? EntryRefusal::NamedTwice : EntryRefusal::FileAndFolder);

        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            folders.insert(name.substr(0, slash));
        if (folderName) {
            if (st.size != 0)
                return refuse(EntryRefusal::FolderWithData);
            ++plan.ZipFolderEntries;
            folders.insert(name);
            continue;
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
            return refuse(EntryRefusal::CompressionUnsupported);
        PlannedFile file;
        file.Index = zip_uint64_t(i);
        file.Name = name;
        file.Size = std::int64_t(st.size);
        file.CompressedSize = std::int64_t(st.comp_size);
        file.Mode = (unixMode & 0111) ? 0755 : 0644;
        if (st.valid & ZIP_STAT_COMP_METHOD)
            file.Method = st.comp_method;
        if (st.valid & ZIP_STAT_CRC)
            file.Crc = st.crc;
        if (__builtin_add_overflow(plan.CompressedBytes, file.CompressedSize, &plan.CompressedBytes)
            || __builtin_add_overflow(plan.UncompressedBytes, file.Size, &plan.UncompressedBytes))
            return refuse(EntryRefusal::SizesBeyondAnyDisk);
        plan.Files.push_back(std::move(file));
    }
    for (const PlannedFile &file : plan.Files)
        if (folders.count(file.Name))
            return RefusedEntry(file.Name, EntryRefusal::FileAndFolder);

    EntryLimits limits;
    if (auto refusal = RefuseOverlappingEntries(directory, reader, whole, limits))
        return *refusal;
    for (PlannedFile &file : plan.Files) {
        file.LocalHeaderOffset = directory.Records[file.Index].LocalHeaderOffset;
        file.DataLimit = limits.DataLimit[file.Index];
        file.LimitIsDirectory = limits.LimitIsDirectory[file.Index];
    }
    // std::set orders "a" before "a/b": parents come first.
    plan.Folders.assign(folders.begin(), folders.end());
    return plan;
}

} // namespace

std::variant<ArchivePlan, ExtractionFailure> PlanArchive(const ArchiveOpener &archive, bool whole)
{
    const std::int64_t archiveBytes = archive.Bytes();
    if (archiveBytes < 0)
        return FailureOf(ExtractionFault::ArchiveUnreadable);
    QString openError;
    std::unique_ptr<zip_t, ZipCloser> zip(archive.Open(whole, openError));
    if (zip)
        return PlanEntries(archive, zip.get(), whole, archiveBytes);
    // libzip's consistency checks refuse entries sharing their data as "Not a zip archive" or
    // "Zip archive inconsistent", a name given twice as "File already exists": without them,
    // our checks say what is wrong, when it is one of theirs.
    QString ignored;
    if (whole)
        zip.reset(archive.Open(false, ignored));
    if (zip) {
        auto planned = PlanEntries(archive, zip.get(), true, archiveBytes);
        if (std::holds_alternative<ExtractionFailure>(planned))
            return planned;
    }
    return DamagedArchive(ArchiveDamage::OpenRefused, openError);
}
