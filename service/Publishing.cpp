#include "service/Publishing.h"

#include "platform/PosixFile.h"
#include "service/GameArchive.h"
#include "service/ServiceError.h"
#include "service/ServiceSettings.h"
#include "updates/VersionNumbers.h"
#include "updates/PatchList.h"
#include "updates/PatchWriter.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace service {

namespace {

struct KeptVersion {
    VersionNumbers number;
    std::string version;
};

// The versions of `game` kept in builds/, oldest first: folders named by a version.
std::vector<KeptVersion> KeptVersions(const fs::path &gameBuilds)
{
    std::vector<KeptVersion> kept;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(gameBuilds, error)) {
        const std::string name = entry.path().filename().string();
        const auto number = ParseGameVersion(name);
        if (number && entry.is_directory(error) && !entry.is_symlink(error))
            kept.push_back({*number, name});
    }
    std::sort(kept.begin(), kept.end(), [](const KeptVersion &a, const KeptVersion &b) { return a.number < b.number; });
    return kept;
}

VersionManifest ReadKeptManifest(const fs::path &file)
{
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::string error;
    auto manifest = ParseVersionManifest(text.str(), &error);
    if (!manifest)
        throw ServiceError("The kept manifest " + file.string() + " is damaged (" + error + ").");
    return std::move(*manifest);
}

void WriteTextFile(const fs::path &path, const std::string &text)
{
    QString error;
    if (!PosixFile::replaceFile(QString::fromStdString(path.string()), QByteArrayView(text.data(), qsizetype(text.size())),
                                0644, &error))
        throw ServiceError("Cannot write " + path.string() + ": " + error.toStdString() + ".");
}

// A copy of the folder's regular files and folders; links and other kinds are refused.
void CopyBuild(const fs::path &from, const fs::path &to)
{
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        throw ServiceError("Cannot copy " + from.string() + " to " + to.string() + ": " + error.message() + ".");
}

// Removes what it names unless released: the build of a publication that failed half-way.
struct RemovedUnlessKept {
    fs::path path;
    ~RemovedUnlessKept()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
};

} // namespace

std::string PatchListName(const std::string &game)
{
    return game + ".V";
}

std::string InstallArchiveName(const std::string &game)
{
    return game + ".zip";
}

std::string UpdateArchiveName(const std::string &game, const std::string &version)
{
    return game + ".U." + version + ".zip";
}

std::string ManifestName(const std::string &game, const std::string &version)
{
    return game + ".M." + version + ".manifest";
}

std::string PatchName(const std::string &game, const std::string &from, const std::string &to)
{
    return game + ".P." + from + "-" + to + ".patch";
}

Publication PublishVersion(const DataFolder &data, const std::string &game, const fs::path &folder,
                           const std::string &version, int patchLevel)
{
    const auto &catalog = CatalogFolders();
    if (std::find(catalog.begin(), catalog.end(), game) == catalog.end())
        throw ServiceError("There is no game with the folder name '" + game + "' in the catalog.");
    const auto number = ParseGameVersion(version);
    if (!number)
        throw ServiceError("A version to publish is four numbers joined by points, for example 1.0.0.1.");
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw ServiceError("There is no folder " + folder.string() + ".");
    if (!fs::is_directory(data.downloads(), error))
        throw ServiceError("There is no download folder in " + data.root.string() + ": run 'quorvel-service init "
                           + data.root.string() + "' first.");
    const fs::path gameBuilds = data.builds() / game;
    const std::vector<KeptVersion> kept = KeptVersions(gameBuilds);
    if (!kept.empty() && !(kept.back().number < *number))
        throw ServiceError(game + " " + version + " is not newer than the published " + kept.back().version + ".");

    // The build is copied first and everything is made from the copy, so that the archives,
    // the manifest and the patches describe the same bytes even if the folder changes meanwhile.
    fs::create_directories(gameBuilds, error);
    const fs::path partial = gameBuilds / ("." + version + ".partial"), build = gameBuilds / version;
    fs::remove_all(partial, error);
    RemovedUnlessKept cleanup{partial};
    CopyBuild(folder, partial);
    VersionManifest manifest;
    try {
        manifest = ManifestOfFolder(partial, version);
    } catch (const std::runtime_error &refused) {
        throw ServiceError("Cannot publish " + folder.string() + ": " + refused.what());
    }
    if (manifest.files.empty())
        throw ServiceError("The folder " + folder.string() + " holds no file to publish.");

    Publication publication;
    for (const VersionFile &file : manifest.files)
        publication.versionBytes += file.size;
    const auto published = [&](const std::string &name) {
        publication.files.push_back({name, std::uint64_t(fs::file_size(data.downloads() / name, error))});
    };
    for (const KeptVersion &old : kept) {
        const VersionManifest oldManifest = ReadKeptManifest(gameBuilds / (old.version + ".manifest"));
        const std::string name = PatchName(game, old.version, version);
        try {
            WritePatch({oldManifest, gameBuilds / old.version}, {manifest, partial}, data.downloads() / name, patchLevel);
        } catch (const std::runtime_error &failed) {
            throw ServiceError("Cannot write the patch " + name + ": " + failed.what());
        }
        published(name);
    }
    const std::string manifestText = WriteVersionManifest(manifest);
    WriteTextFile(data.downloads() / ManifestName(game, version), manifestText);
    published(ManifestName(game, version));
    WriteGameArchive(data.downloads() / UpdateArchiveName(game, version), partial, manifest);
    published(UpdateArchiveName(game, version));
    WriteGameArchive(data.downloads() / InstallArchiveName(game), partial, manifest);
    published(InstallArchiveName(game));

    // Kept last: a version whose files are all in place is one later patches are made from.
    WriteTextFile(gameBuilds / (version + ".manifest"), manifestText);
    if (::rename(partial.c_str(), build.c_str()) != 0)
        throw ServiceError("Cannot keep the build " + build.string() + ": " + PosixFile::lastError().toStdString() + ".");
    cleanup.path.clear();

    // The list last: it names only patches whose both versions are kept and in place.
    std::vector<ListedPatch> patches;
    std::vector<KeptVersion> all = kept;
    all.push_back({*number, version});
    for (std::size_t from = 0; from < all.size(); ++from)
        for (std::size_t to = from + 1; to < all.size(); ++to) {
            const fs::path file = data.downloads() / PatchName(game, all[from].version, all[to].version);
            const std::uint64_t size = fs::file_size(file, error);
            if (!error && fs::is_regular_file(fs::symlink_status(file, error)))
                patches.push_back({all[from].version, all[to].version, size});
        }
    WriteTextFile(data.downloads() / PatchListName(game), WritePatchList(patches));
    published(PatchListName(game));
    return publication;
}

} // namespace service
