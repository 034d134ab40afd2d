#include "updates/PatchApplier.h"

#include "updates/MappedFile.h"
#include "updates/StagedFile.h"

#include <sys/stat.h>
#include <unistd.h>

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
    for (const VersionFile &file : patch.target.files) {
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
                result.filesToFetch.push_back(file.path);
                continue;
            }
        } else if (change->second->kind == PatchChangeKind::Whole) {
            staged = WriteDecodedFile(to, change->second->payload, {}, file);
        } else {
            // The base is checked before it is used: a file the player changed gets fetched instead.
            const auto base = IsDeltaBase(from, *change->second) ? MappedFile::open(from) : std::nullopt;
            if (!base) {
                result.filesToFetch.push_back(file.path);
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
    std::string error;
    if (!CarryOverPlayerFiles(installed, staging, patch.target, removed, &error))
        return fail(Outcome::WriteFailed, error);
    if (keepGoing)
        keepGoing(placed);
    return result;
}

std::vector<std::string> FilesNotAsInManifest(const VersionManifest &manifest, const fs::path &folder)
{
    std::vector<std::string> wrong;
    for (const VersionFile &file : manifest.files) {
        struct stat info {};
        const auto digest = DigestOfFile(folder / file.path);
        if (!digest || digest->size != file.size || digest->sha256 != file.sha256
            || ::lstat((folder / file.path).c_str(), &info) != 0 || (info.st_mode & 0777) != file.mode)
            wrong.push_back(file.path);
    }
    return wrong;
}
