#include "library/FolderRemovalJob.h"

#include "platform/PathInside.h"

#include <QDir>
#include <filesystem>

namespace fs = std::filesystem;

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
        const QString message = QStringLiteral("%1 is not inside %2; nothing was removed")
                                    .arg(QDir::toNativeSeparators(Folder), QDir::toNativeSeparators(AllowedRoot));
        FinishSoon(JobEnd::Failed, FailureText(message));
        return;
    }
    RunInBackground([this, mail = Mailbox(), target = parent / folder.filename()] {
        std::error_code failure;
        fs::remove_all(target, failure); // removes links themselves, never what they point at
        const bool gone = !failure && !fs::exists(fs::symlink_status(target, failure));
        const QString reason = QString::fromStdString(failure.message());
        mail.Post([this, gone, reason] { End(gone, reason); });
    });
}

void FolderRemovalJob::End(bool removed, const QString &reason)
{
    Finish(removed ? JobEnd::Succeeded : JobEnd::Failed, removed ? QString() : FailureText(reason));
}

QString FolderRemovalJob::FailureText(const QString &reason) const
{
    return QStringLiteral("Removing %1 failed: %2.").arg(QDir::toNativeSeparators(Folder), reason);
}
