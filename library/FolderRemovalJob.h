// Removal of a folder (a game folder, the temporary download folder) off the UI thread,
// without a shell. Links inside are removed, never followed.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class WorkerChannel;

enum class RemovalState { Idle, Removing, Succeeded, Failed };

class FolderRemovalJob : public QObject {
    Q_OBJECT
public:
    // `folder` must lie inside `allowedRoot` (Games for a game, the working directory for
    // Temp); anything else is refused without touching the disk.
    FolderRemovalJob(const QString &folder, const QString &allowedRoot, QObject *parent = nullptr);
    ~FolderRemovalJob() override;

    void start();

    RemovalState State() const { return CurrentState; }
    QString Message() const { return FailureMessage; }

signals:
    // Exactly once: Succeeded when the folder is gone (or was never there), else Failed
    // with a human-readable message.
    void Finished(RemovalState state, const QString &message);

private:
    void End(bool removed, const QString &message);

    QString Folder;
    QString AllowedRoot;
    std::shared_ptr<WorkerChannel> Channel;
    RemovalState CurrentState = RemovalState::Idle;
    QString FailureMessage;
};
