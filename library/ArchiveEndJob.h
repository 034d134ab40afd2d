// The end of an archive on the service that holds its whole central directory, fetched by
// range without the rest: the last bytes first, and when the directory starts before them,
// everything from its start. Both fetches must describe the same file (its length and
// validators). Fails when the server serves no ranges, a reply is not the part asked for, the
// end holds no ZIP directory or the file changed between the two fetches.
#pragma once

#include "download/FileRangeJob.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <cstdint>

class ArchiveEndJob : public BackgroundJob {
    Q_OBJECT
public:
    // Why the end could not be had (FetchFailed: TransferFailure() says how).
    enum class Fault {
        FetchFailed,    // no ranges, no validator, a transfer error or a reply that lies
        NotAnArchive,   // the bytes hold no end record of a ZIP archive of that length
        ArchiveChanged, // the second fetch saw another file than the first
    };

    // The bytes of a directory taken into memory at most.
    static constexpr std::int64_t MaxDirectoryBytes = 16 * 1024 * 1024;

    ArchiveEndJob(const QString &url, DownloadSettings settings, QObject *parent = nullptr);

    // After a successful end: the bytes from the directory's start (or earlier) to the end.
    const FileRangeJob::Stretch &Result() const { return Fetched; }
    // After a failed end.
    Fault Failure() const { return Why; }
    const DownloadFailure &TransferFailure() const { return Transfer; }

private:
    void Begin() override;
    void Fetch(std::int64_t from);
    void Fail(Fault fault, const QString &detail);

    QString Url;
    DownloadSettings Settings;
    FileRangeJob::Stretch Fetched;
    PartValidators First; // the file the first fetch saw
    Fault Why = Fault::FetchFailed;
    DownloadFailure Transfer;
};
