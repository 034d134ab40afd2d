// One download of a file from the service into a folder, run on its own thread. The UI
// observes it through its signals; all of them arrive on the thread that owns the job.
#pragma once

#include "download/DownloadProgress.h"
#include "download/DownloadSettings.h"

#include <QObject>
#include <QString>
#include <memory>

class DownloadWorker;
class WorkerChannel;

enum class DownloadState {
    Idle,          // made, not started
    Querying,      // size query (HEAD) running
    Transferring,  // GET running, bytes going into "<file>.part"
    WaitingToRetry,// a transient failure; the next attempt follows a pause
    Succeeded,     // the whole file is at TargetPath()
    Failed,        // nothing left on disk; Message() says why
    Cancelled      // nothing left on disk
};

class DownloadJob : public QObject {
    Q_OBJECT
public:
    // Fetches baseUrl + fileName into folder/fileName. A file name that is not a single plain
    // name ("a/b", "..") makes the job fail at start.
    DownloadJob(const QString &fileName, const QString &baseUrl, const QString &folder,
                DownloadSettings settings = DownloadSettings::FromEnvironment(), QObject *parent = nullptr);
    // Never waits: a running transfer is cancelled and its thread ends on its own.
    ~DownloadJob() override;

    void start();
    // Asks the transfer to stop; Finished(Cancelled) follows unless the job has already ended.
    void cancel();

    DownloadState State() const { return CurrentState; }
    DownloadProgress Progress() const { return LastProgress; }
    QString Message() const { return FailureMessage; }
    QString TargetPath() const { return Target; }
    QString Url() const { return SourceUrl; }
    int Attempts() const { return AttemptCount; }
    bool IsFinished() const;

signals:
    void StateChanged(DownloadState state);
    // At most once per DownloadSettings::ProgressInterval, and once more with the full count
    // just before a successful end.
    void ProgressChanged(const DownloadProgress &progress);
    // Exactly once: Succeeded, Failed (with a human-readable message) or Cancelled.
    void Finished(DownloadState state, const QString &message);

private:
    void Enter(DownloadState state);
    void End(DownloadState state, const QString &message);

    QString SourceUrl;
    QString Target;
    DownloadSettings Settings;
    std::shared_ptr<WorkerChannel> Channel;
    std::shared_ptr<DownloadWorker> Worker;
    DownloadState CurrentState = DownloadState::Idle;
    DownloadProgress LastProgress;
    QString FailureMessage;
    int AttemptCount = 0;
    bool CancelRequested = false;
    bool NameIsPlain = true;
};
