#include "updates/PatchApplier.h"

#include "library/GameFileCheck.h"
#include "platform/PosixFile.h"
#include "platform/ReadingThreads.h"
#include "updates/MappedFile.h"
#include "updates/StagedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

using Outcome = PatchApplication::Outcome;

// Whether the installed file is the one a delta was made against.
bool IsDeltaBase(const fs::path &installed, const PatchChange &change)
{
    const auto digest = DigestOfFile(installed);
    return digest && digest->size == change.baseSize && digest->sha256 == change.baseSha256;
}

// Links (or copies) what the player added to the installed folder into the staging folder,
// unless a game file stands where it would go.
bool CarryOverPlayerFiles(const fs::path &installed, const fs::path &staging, const VersionManifest &target,
                          const std::unordered_set<std::string> &removed, std::string *error)
{
    std::error_code failure;
    for (auto it = fs::recursive_directory_iterator(installed, failure); !failure && it != fs::end(it);
         it.increment(failure)) {
        const std::string path = it->path().lexically_relative(installed).generic_string();
        if (target.find(path) || removed.count(path))
            continue;
        const fs::path to = staging / path;
        const auto status = it->symlink_status();
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(to, ignored))) {
            if (!fs::is_directory(fs::symlink_status(to, ignored)))
                it.disable_recursion_pending(); // a game file of the target stands there
            continue;
        }
        if (fs::is_directory(status)) {
            if (!fs::create_directory(to, ignored) && ignored)
                it.disable_recursion_pending();
            continue;
        }
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), to, failure);
        } else if (fs::is_regular_file(status) && ::link(it->path().c_str(), to.c_str()) != 0) {
            fs::copy_file(it->path(), to, failure);
        }
        if (failure) {
            *error = to.string() + ": " + failure.message();
            return false;
        }
    }
    if (failure)
        *error = installed.string() + ": " + failure.message();
    return !failure;
}

} // namespace

PatchApplication ApplyPatch(const Patch &patch, std::string_view installedVersion, const fs::path &installed,
                            const fs::path &staging, const std::function<bool(std::uint64_t)> &keepGoing)
{
    PatchApplication result;
    if (patch.baseVersion != installedVersion) {
        result.outcome = Outcome::WrongBase;
        result.error = "the patch is for version " + patch.baseVersion + ", " + std::string(installedVersion)
                       + " is installed";
        return result;
    }
    const auto fail = [&](Outcome outcome, std::string error) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        result.outcome = outcome;
        result.error = std::move(error);
        result.filesToFetch.clear();
        return result;
    };
    std::error_code failure;
    fs::remove_all(staging, failure);
    if (failure || !fs::create_directories(staging, failure))
        return fail(Outcome::WriteFailed, staging.string() + ": " + failure.message());

    std::unordered_map<std::string_view, const PatchChange *> changes;
    std::unordered_set<std::string> removed;
    for (const PatchChange &change : patch.changes) {
        changes.emplace(change.path, &change);
        if (change.kind == PatchChangeKind::Removed)
            removed.insert(change.path);
    }
    std::uint64_t placed = 0;
    std::vector<std::size_t> fromInstalled, toFetch; // indices into the target's files
    for (std::size_t index = 0; index < patch.target.files.size(); ++index) {
        const VersionFile &file = patch.target.files[index];
        if (keepGoing && !keepGoing(placed))
            return fail(Outcome::Cancelled, {});
        const fs::path from = installed / file.path, to = staging / file.path;
        fs::create_directories(to.parent_path(), failure);
        if (failure)
            return fail(Outcome::WriteFailed, to.parent_path().string() + ": " + failure.message());
        const auto change = changes.find(file.path);
        StagedFileResult staged;
        if (change == changes.end()) {
            staged = PlaceInstalledFile(from, to, file);
            if (staged.outcome == StagedFileOutcome::Mismatch) {
                toFetch.push_back(index);
                continue;
            }
            if (staged.outcome == StagedFileOutcome::Written)
                fromInstalled.push_back(index);
        } else if (change->second->kind == PatchChangeKind::Whole) {
            staged = WriteDecodedFile(to, change->second->payload, {}, file);
        } else {
            // The base is checked before it is used: a file the player changed gets fetched instead.
            const auto base = IsDeltaBase(from, *change->second) ? MappedFile::open(from) : std::nullopt;
            if (!base) {
                toFetch.push_back(index);
                continue;
            }
            staged = WriteDecodedFile(to, change->second->payload, base->bytes(), file);
        }
        if (staged.outcome == StagedFileOutcome::Mismatch)
            return fail(Outcome::BadPatch, file.path + ": the patch does not give the target's bytes");
        if (staged.outcome == StagedFileOutcome::WriteFailed)
            return fail(Outcome::WriteFailed, staged.error);
        placed += file.size;
    }
    // Decoded files were checked from the pages they were written to. The installed files
    // placed unread are checked now, in the staging folder (the bytes the new version holds):
    // the player may have changed one since install, and then it is fetched instead.
    const std::atomic<bool> never{false};
    const std::vector<std::string> changed =
        FilesNotAsInManifest(patch.target, staging, fromInstalled, ReadingThreadCount(), never);
    if (keepGoing && !keepGoing(placed))
        return fail(Outcome::Cancelled, {});
    std::unordered_set<std::string_view> changedPaths(changed.begin(), changed.end());
    for (std::size_t index : fromInstalled) {
        const VersionFile &file = patch.target.files[index];
        if (changedPaths.count(file.path)) {
            ::unlink((staging / file.path).c_str());
            toFetch.push_back(index);
        }
    }
    std::sort(toFetch.begin(), toFetch.end());
    for (std::size_t index : toFetch)
        result.filesToFetch.push_back(patch.target.files[index].path);
    std::string error;
    if (!CarryOverPlayerFiles(installed, staging, patch.target, removed, &error))
        return fail(Outcome::WriteFailed, error);
    if (keepGoing)
        keepGoing(placed);
    return result;
}

std::vector<std::string> FilesNotAsInManifest(const VersionManifest &manifest, const fs::path &folder,
                                              const std::vector<std::size_t> &files, int workers,
                                              const std::atomic<bool> &stop)
{
    const PosixFile::Fd root(OpenGameFolder(folder));
    // One flag per file, each written by one thread only: no vector<bool>.
    std::vector<char> right(manifest.files.size(), 0);
    const auto sizeOf = [&](std::size_t index) { return manifest.files[index].size; };
    ReadOnThreads(files, sizeOf, workers, stop, [&]() -> std::function<void(std::size_t)> {
        return [&](std::size_t index) {
            const VersionFile &file = manifest.files[index];
            const PosixFile::Fd fd(root.isOpen() ? OpenBeneath(root.get(), file.path) : -1);
            struct stat info {};
            if (!fd.isOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)
                || std::uint64_t(info.st_size) != file.size || (info.st_mode & 0777) != file.mode)
                return;
            const auto digest = DigestOfOpenFile(fd.get());
            right[index] = digest && digest->size == file.size && digest->sha256 == file.sha256;
        };
    });
    std::vector<std::size_t> inOrder = files;
    std::sort(inOrder.begin(), inOrder.end());
    std::vector<std::string> wrong;
    for (std::size_t index : inOrder)
        if (!right[index])
            wrong.push_back(manifest.files[index].path);
    return wrong;
}

std::vector<std::string> FilesNotAsInManifest(const VersionManifest &manifest, const fs::path &folder)
{
    std::vector<std::size_t> every(manifest.files.size());
    std::iota(every.begin(), every.end(), std::size_t(0));
    const std::atomic<bool> never{false};
    return FilesNotAsInManifest(manifest, folder, every, ReadingThreadCount(), never);
}
