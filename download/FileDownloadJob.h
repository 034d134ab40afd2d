// One download of a file from the service into a folder; the transfer runs on its own
// thread (see BackgroundJob).
#pragma once

#include "download/DownloadFailure.h"
#include "download/DownloadProgress.h"
#include "download/DownloadSettings.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <memory>
#include <optional>

class DownloadWorker;

enum class DownloadState {
    Idle,          // made, not started
    Querying,      // size query (HEAD) running
    Transferring,  // GET running, bytes going into "<file>.part"
    WaitingToRetry,// a transient failure; the next attempt follows a pause
    Succeeded,     // the whole file is at TargetPath()
    Failed,        // Failure() says why; nothing left, or a part to continue from
    Cancelled      // nothing left on disk, or the kept part (see keepPartOnCancel())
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
    // Where the job fetches `fileName` from; empty for a name that is not a single plain name.
    static QString UrlFor(const QString &baseUrl, const QString &fileName);
    // The last report in full (Progress() carries its byte counts): at most once per
    // DownloadSettings::ProgressInterval, and once more with the full count just before a
    // successful end.
    DownloadProgress Details() const { return LastDetails; }
    QString TargetPath() const { return Target; }
    QString Url() const { return SourceUrl; } // UrlFor() of the job's name
    int Attempts() const { return AttemptCount; }
    // A cancel after this call keeps what has arrived (a launcher that ends, a player logged
    // out): the next download of the same file continues from it. A plain cancel leaves
    // nothing.
    void keepPartOnCancel() { KeepPart = true; }
    // After the end: the bytes left for the next download of the file (0 = none). Passing
    // failures beyond the retries keep them too.
    std::int64_t KeptBytes() const { return Kept; }
    // After the end: the body bytes received over all attempts.
    std::int64_t FetchedBytes() const { return Fetched; }
    // After a failed end: why. The end's message is empty: the window words the failure
    // with the target and the bytes kept.
    const std::optional<DownloadFailure> &Failure() const { return Why; }

private:
    void Begin() override;
    void StopWork() override;
    void Report(const DownloadProgress &progress);

    QString SourceUrl; // empty for a name that is not plain: the job then fails at start
    QString Target;
    DownloadSettings Settings;
    std::shared_ptr<DownloadWorker> Worker;
    DownloadState Phase = DownloadState::Idle;
    DownloadProgress LastDetails;
    int AttemptCount = 0;
    std::int64_t Kept = 0;
    std::int64_t Fetched = 0;
    bool KeepPart = false;
    std::optional<DownloadFailure> Why;
};
