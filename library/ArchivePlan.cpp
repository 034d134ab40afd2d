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

struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};

QString Quoted(std::string_view name)
{
    return u'"' + QString::fromUtf8(name.data(), qsizetype(name.size())) + u'"';
}

// The kind the stored Unix mode gives, or nothing when the entry carries no Unix mode.
std::optional<QString> RefuseUnixType(unsigned mode, bool folderName)
{
    switch (mode & S_IFMT) {
    case 0:
        return std::nullopt;
    case S_IFREG:
        return folderName ? std::optional(QStringLiteral("it is a file with a folder name")) : std::nullopt;
    case S_IFDIR:
        return folderName ? std::nullopt : std::optional(QStringLiteral("it is a folder without a final \"/\""));
    case S_IFLNK:
        return QStringLiteral("it is a symbolic link");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("it is a device");
    case S_IFIFO:
        return QStringLiteral("it is a FIFO");
    default:
        return QStringLiteral("it is not a regular file or folder");
    }
}

} // namespace

std::variant<ArchivePlan, QString> PlanArchive(const std::filesystem::path &archive)
{
    std::error_code error;
    (void)std::filesystem::file_size(archive, error);
    if (error)
        return QStringLiteral("the archive cannot be read: %1").arg(QString::fromStdString(error.message()));
    return PlanArchive(ArchiveOpener{archive, nullptr}, true);
}

namespace {

QString Damaged(const QString &why)
{
    return QStringLiteral("the archive is damaged: %1").arg(why);
}

// The plan of the archive libzip opened as `zip`.
std::variant<ArchivePlan, QString> PlanEntries(const ArchiveOpener &archive, zip_t *zip, bool whole,
                                               std::int64_t archiveBytes)
{
    ArchivePlan plan;
    plan.ArchiveBytes = archiveBytes;
    ArchiveReader reader(archive);
    if (!reader.IsOpen())
        return QStringLiteral("the archive cannot be read");
    auto directoryRead = ReadCentralDirectory(reader, plan.ArchiveBytes);
    if (auto *why = std::get_if<QString>(&directoryRead))
        return Damaged(*why);
    const CentralDirectory &directory = std::get<CentralDirectory>(directoryRead);

    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // Our reading must be libzip's: the same entries, names and sizes (offsets it does not tell).
    const QString readTwoWays = Damaged(QStringLiteral("its central directory can be read in two ways"));
    if (count < 0 || directory.Records.size() != std::size_t(count))
        return readTwoWays;
    plan.ZipEntryCount = int(count);
    std::unordered_map<std::string, bool> named; // every entry's name, without a final "/" -> folder
    std::set<std::string> folders;          // named and implied folders
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name)
            return QStringLiteral("entry %1 of the archive cannot be read").arg(i);
        const std::string_view rawName(st.name);
        const auto refuse = [&](const QString &why) {
            return QStringLiteral("the archive entry %1 is refused: %2").arg(Quoted(rawName), why);
        };
        if (auto why = RefuseEntryName(rawName))
            return refuse(*why);
        const bool folderName = rawName.back() == '/';
        const std::string name(folderName ? rawName.substr(0, rawName.size() - 1) : rawName);

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &opsys, &attributes);
        const unsigned unixMode = opsys == ZIP_OPSYS_UNIX ? attributes >> 16 : 0;
        if (auto why = RefuseUnixType(unixMode, folderName))
            return refuse(*why);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return refuse(QStringLiteral("it is encrypted"));
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)
            || st.size > zip_uint64_t(INT64_MAX) || st.comp_size > zip_uint64_t(INT64_MAX))
            return refuse(QStringLiteral("its size is unknown"));
        if (const CentralRecord &record = directory.Records[std::size_t(i)]; record.Name != rawName
            || record.Size != std::int64_t(st.size) || record.CompressedSize != std::int64_t(st.comp_size))
            return readTwoWays;
        if (const auto [it, added] = named.emplace(name, folderName); !added)
            return refuse(it->second == folderName ? QStringLiteral("the name appears more than once")
                                                   : QStringLiteral("the name is both a file and a folder"));

        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            folders.insert(name.substr(0, slash));
        if (folderName) {
            if (st.size != 0)
                return refuse(QStringLiteral("it is a folder with data"));
            ++plan.ZipFolderEntries;
            folders.insert(name);
            continue;
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
            return refuse(QStringLiteral("its compression method is not supported"));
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
            return refuse(QStringLiteral("the sizes of the entries add up beyond any disk"));
        plan.Files.push_back(std::move(file));
    }
    for (const PlannedFile &file : plan.Files)
        if (folders.count(file.Name))
            return QStringLiteral("the archive entry %1 is refused: the name is both a file and a folder")
                .arg(Quoted(file.Name));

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

std::variant<ArchivePlan, QString> PlanArchive(const ArchiveOpener &archive, bool whole)
{
    const std::int64_t archiveBytes = archive.Bytes();
    if (archiveBytes < 0)
        return QStringLiteral("the archive cannot be read");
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
        if (std::holds_alternative<QString>(planned))
            return planned;
    }
    return Damaged(openError);
}
