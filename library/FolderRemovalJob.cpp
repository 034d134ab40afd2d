#include "library/FolderRemovalJob.h"

#include "platform/PathInside.h"
#include "platform/WorkerChannel.h"

#include <QDir>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

FolderRemovalJob::FolderRemovalJob(const QString &folder, const QString &allowedRoot, QObject *parent)
    : QObject(parent), Folder(folder), AllowedRoot(allowedRoot)
{
}

FolderRemovalJob::~FolderRemovalJob()
{
    if (Channel)
        Channel->Close();
}

void FolderRemovalJob::start()
{
    if (CurrentState != RemovalState::Idle)
        return;
    CurrentState = RemovalState::Removing;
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
        QMetaObject::invokeMethod(this, [this, message] { End(false, message); }, Qt::QueuedConnection);
        return;
    }
    Channel = std::make_shared<WorkerChannel>(this);
    std::thread([channel = Channel, target = parent / folder.filename(), owner = this] {
        std::error_code failure;
        fs::remove_all(target, failure); // removes links themselves, never what they point at
        const bool gone = !failure && !fs::exists(fs::symlink_status(target, failure));
        const QString message = QString::fromStdString(failure.message());
        channel->Post([owner, gone, message] { owner->End(gone, message); });
    }).detach();
}

void FolderRemovalJob::End(bool removed, const QString &message)
{
    if (CurrentState == RemovalState::Succeeded || CurrentState == RemovalState::Failed)
        return;
    CurrentState = removed ? RemovalState::Succeeded : RemovalState::Failed;
    if (!removed)
        FailureMessage = QStringLiteral("Removing %1 failed: %2.").arg(QDir::toNativeSeparators(Folder), message);
    emit Finished(CurrentState, FailureMessage);
}
