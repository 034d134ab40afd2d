#include "library/FolderRemovalJob.h"

#include "platform/PathInside.h"

#include <QDir>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Removes what `folder` holds except the entries `keep` names; true when one was spared.
// A link in the folder's place is not followed (it goes as a whole). With `inSubfolders`, a
// real folder inside is cleared the same way (one level down) and stays when it spared one.
bool RemoveAllBut(const fs::path &folder, const std::function<bool(const fs::path &)> &keep, bool inSubfolders,
                  std::error_code &failure)
{
    const fs::file_status status = fs::symlink_status(folder, failure);
    failure.clear();
    if (!fs::is_directory(status))
        return false;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        entries.push_back(it->path());
    bool spared = false;
    for (const fs::path &entry : entries) {
        if (failure)
            break;
        if (keep(entry))
            spared = true;
        else if (inSubfolders && fs::is_directory(fs::symlink_status(entry, failure))
                 && RemoveAllBut(entry, keep, false, failure))
            spared = true;
        else if (!failure)
            fs::remove_all(entry, failure);
    }
    return spared;
}

} // namespace

FolderRemovalJob::FolderRemovalJob(const QString &folder, const QString &allowedRoot, QObject *parent)
    : BackgroundJob(parent), Folder(folder), AllowedRoot(allowedRoot)
{
}

void FolderRemovalJob::Begin()
{
    std::error_code error;
    // The root's own links are resolved (Games may live on another disk); the folder's last
    // component is not, so a link in its place is removed, not followed.
    const fs::path root = fs::weakly_canonical(AllowedRoot.toStdString(), error);
    fs::path folder = fs::absolute(Folder.toStdString(), error).lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path(); // "Games/X/" names "Games/X"
    const fs::path parent = fs::weakly_canonical(folder.parent_path(), error);
    if (error || folder.filename().empty() || !IsPathInside(parent / folder.filename(), root)) {
        Why = RemovalFailure{RemovalFault::OutsideRoot, Folder, AllowedRoot};
        FinishSoon(JobEnd::Failed, {});
        return;
    }
    const bool parentToo = RemoveEmptyParent && IsPathInside(parent, root);
    RunInBackground([this, mail = Mailbox(), target = parent / folder.filename(), keep = Keep,
                     inSubfolders = KeepInSubfolders, parentToo] {
        std::error_code failure;
        const bool spared = keep && RemoveAllBut(target, keep, inSubfolders, failure);
        if (!spared && !failure)
            fs::remove_all(target, failure); // removes links themselves, never what they point at
        const bool gone = !failure && (spared || !fs::exists(fs::symlink_status(target, failure)));
        if (gone && !spared && parentToo) {
            std::error_code notEmpty;
            fs::remove(target.parent_path(), notEmpty); // only an empty folder goes
        }
        mail.Post([this, gone, code = failure.value()] { End(gone, code); });
    });
}

void FolderRemovalJob::End(bool removed, int osError)
{
    if (!removed)
        Why = RemovalFailure{RemovalFault::NotRemoved, Folder, AllowedRoot, osError};
    Finish(removed ? JobEnd::Succeeded : JobEnd::Failed);
}
