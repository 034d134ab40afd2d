// The blocking part of a download, run on the download thread: size query, transfer into
// the sink, checks, and the retries of transient failures with a growing pause.
#pragma once

#include "download/DownloadFailure.h"

#include "download/DownloadProgress.h"
#include "download/DownloadSettings.h"

#include <QString>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

enum class DownloadPhase { Querying, Transferring, WaitingToRetry };

struct DownloadOutcome {
    enum Kind { Succeeded, Failed, Cancelled };
    Kind Result = Failed;
    DownloadFailure Failure;  // why it failed (when it did)
    int Attempts = 0;
    DownloadProgress Last;
    // The bytes of a part left for a later download of the same file (after a stop that keeps
    // it, or passing failures beyond the retries); 0 when nothing is left.
    std::int64_t KeptBytes = 0;
    // Body bytes received over every attempt (what a continued download saved shows here).
    std::int64_t FetchedBytes = 0;
};

class DownloadWorker {
public:
    struct Events {
        std::function<void(DownloadPhase)> Phase;
        std::function<void(const DownloadProgress &)> Progress; // throttled, and once at the end
    };

    DownloadWorker(QString url, std::filesystem::path target, DownloadSettings settings, Events events);

    // Runs to the end; the target exists afterwards only when the outcome is Succeeded.
    DownloadOutcome Run();
    // Thread-safe: the running transfer or pause stops at its next callback. With `keepPart`
    // what has arrived stays for a later download of the same file; else nothing is left.
    void Cancel(bool keepPart = false);

private:
    struct Attempt;
    bool Cancelled();
    bool KeepsPart();
    std::int64_t LeavePart(class FileSink &sink, bool keep);
    bool PauseBeforeRetry(int retry);
    // Holds the transfer still until the pacer allows the next block; false when cancelled.
    bool KeepToLimit(class TransferPacer &pacer);

    QString Url;
    std::filesystem::path Target;
    DownloadSettings Settings;
    Events Report;

    std::mutex Lock;
    std::condition_variable Wake;
    bool CancelRequested = false;
    bool KeepPart = false;
};
