// Fetches one stretch of a file on the service into memory: its last bytes, or everything from
// an offset on, with the file's length and validators (see PartialDownload.h). Fails when the
// server does not serve ranges or names no validator, so the caller can take another way.
#pragma once

#include "download/DownloadFailure.h"
#include "download/DownloadSettings.h"
#include "download/PartialDownload.h"
#include "platform/BackgroundJob.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class FileRangeJob : public BackgroundJob {
    Q_OBJECT
public:
    struct Stretch {
        PartValidators File;     // the whole file's length and validators
        std::int64_t Offset = 0; // where Bytes start in the file
        QByteArray Bytes;
    };

    // The last `lastBytes` bytes (or the whole file when it is shorter); with `from` >= 0,
    // the bytes from `from` to the end instead. At most `maxBytes` are taken into memory.
    FileRangeJob(const QString &url, DownloadSettings settings, std::int64_t lastBytes, std::int64_t from = -1,
                 std::int64_t maxBytes = 64 * 1024 * 1024, QObject *parent = nullptr);
    ~FileRangeJob() override;

    // After a successful end.
    const Stretch &Result() const { return Fetched; }
    // After a failed end: why (the end's message is empty).
    const DownloadFailure &Failure() const { return Why; }

private:
    struct Worker;
    void Begin() override;
    void StopWork() override;

    QString Url;
    DownloadSettings Settings;
    std::int64_t LastBytes;
    std::int64_t From;
    std::int64_t MaxBytes;
    std::shared_ptr<Worker> Work;
    Stretch Fetched;
    DownloadFailure Why;
};
