#include "library/ArchiveEndJob.h"

#include "library/GrowingArchive.h"

ArchiveEndJob::ArchiveEndJob(const QString &url, DownloadSettings settings, QObject *parent)
    : BackgroundJob(parent), Url(url), Settings(std::move(settings))
{
}

void ArchiveEndJob::Begin()
{
    Fetch(-1);
}

void ArchiveEndJob::Fetch(std::int64_t from)
{
    auto *range = new FileRangeJob(Url, Settings, GrowingArchive::EndSearchBytes, from, MaxDirectoryBytes);
    RunPart(range, [this, range, from](JobEnd ended, const QString &message) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        if (ended == JobEnd::Failed) {
            Transfer = range->Failure();
            return Fail(Fault::FetchFailed, message);
        }
        const FileRangeJob::Stretch &got = range->Result();
        if (from >= 0 && got.File != First)
            return Fail(Fault::ArchiveChanged, {});
        const auto start = GrowingArchive::CentralDirectoryStart(got.Bytes, got.Offset, got.File.Length);
        if (!start)
            return Fail(Fault::NotAnArchive, {});
        if (*start < got.Offset) {
            if (from >= 0) // the directory it names starts before the bytes that name it
                return Fail(Fault::NotAnArchive, {});
            First = got.File;
            return Fetch(*start); // a directory longer than the last bytes
        }
        Fetched = got;
        Finish(JobEnd::Succeeded);
    });
}

void ArchiveEndJob::Fail(Fault fault, const QString &detail)
{
    Why = fault;
    Finish(JobEnd::Failed, detail);
}
