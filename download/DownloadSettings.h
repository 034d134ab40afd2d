// Limits of a download; the defaults are the program's, tests shorten the waits.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class SpeedLimit;

struct DownloadSettings {
    std::chrono::milliseconds ConnectTimeout{3000};
    std::chrono::milliseconds StallTimeout{30000};     // no byte for this long = a stalled transfer
    std::chrono::milliseconds ProgressInterval{100};   // at most one progress report per interval
    std::chrono::milliseconds FirstRetryPause{1000};   // doubled before every further retry
    int MaxRetries = 3;
    QString ExtraCaFile;                               // PEM authorities added to the system's
    // Bytes the file may have, announced or not; -1 = no bound.
    std::int64_t MaxBytes = -1;
    // When set, the announced length plus ReserveBytes must fit in the free bytes it gives
    // (-1 = unknown, which counts as no room); called on the download thread.
    std::function<std::int64_t()> FreeBytes;
    std::int64_t ReserveBytes = 0;
    // When set: called on the download thread each time the file's first N bytes are on the
    // disk (in its ".part" file), with N; N falls back when the file starts anew.
    std::function<void(std::int64_t)> WrittenUpTo;
    // The file's record stays beside the whole file once it is in place, so that a job that
    // stops before it has used the file leaves it for the next (see PartialDownload.h); that
    // job forgets or releases it when done.
    bool KeepRecordOfWholeFile = false;
    // When set, the transfer keeps to this rate, read again at every block (see TransferPacer).
    std::shared_ptr<const SpeedLimit> Limit;

    // The defaults, with ExtraCaFile taken from QUORVEL_CA_FILE.
    static DownloadSettings FromEnvironment();
};
