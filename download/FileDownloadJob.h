// One download of a file from the service into a folder; the transfer runs on its own
// thread (see BackgroundJob).
#pragma once

#include "download/DownloadProgress.h"
#include "download/DownloadSettings.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <memory>

class DownloadWorker;

enum class DownloadState {
    Idle,          // made, not started
    Querying,      // size query (HEAD) running
    Transferring,  // GET running, bytes going into "<file>.part"
    WaitingToRetry,// a transient failure; the next attempt follows a pause
    Succeeded,     // the whole file is at TargetPath()
    Failed,        // nothing left on disk; the end's message says why
    Cancelled      // nothing left on disk
};

class FileDownloadJob : public BackgroundJob {
    Q_OBJECT
public:
    // Fetches baseUrl + fileName into folder/fileName. A file name that is not a single plain
    // name ("a/b", "..") makes the job fail at start.
    FileDownloadJob(const QString &fileName, const QString &baseUrl, const QString &folder,
                    DownloadSettings settings = DownloadSettings::FromEnvironment(), QObject *parent = nullptr);
    ~FileDownloadJob() override;

    DownloadState State() const;
    // The last report in full (Progress() carries its byte counts): at most once per
    // DownloadSettings::ProgressInterval, and once more with the full count just before a
    // successful end.
    DownloadProgress Details() const { return LastDetails; }
    QString TargetPath() const { return Target; }
    QString Url() const { return SourceUrl; }
    int Attempts() const { return AttemptCount; }

private:
    void Begin() override;
    void StopWork() override;
    void Report(const DownloadProgress &progress);

    QString SourceUrl;
    QString Target;
    DownloadSettings Settings;
    std::shared_ptr<DownloadWorker> Worker;
    DownloadState Phase = DownloadState::Idle;
    DownloadProgress LastDetails;
    int AttemptCount = 0;
    bool NameIsPlain = true;
};
