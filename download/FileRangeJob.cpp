#include "download/FileRangeJob.h"

#include "download/ResponseValidator.h"
#include "download/TransferRequest.h"

#include <atomic>
#include <curl/curl.h>
#include <variant>

// The request, on the job's thread of work; it reaches the job through the mailbox only.
struct FileRangeJob::Worker : TransferRequest::Observer {
    // Atomic because the job sets it while the thread reads it. MaxBytes is set before the thread
    // starts; Body and TooLong are touched by the request's callbacks and Fetch() alone.
    std::atomic<bool> Stop{false};
    std::int64_t MaxBytes = 0;
    QByteArray Body;
    bool TooLong = false;

    bool OnReply(const ReplyHeaders &) override { return true; }
    bool OnData(const char *data, std::size_t size) override
    {
        // Tested before the append, so Body never grows past MaxBytes. With a limit of 100 and 90
        // bytes held, a block of 10 is taken and one of 11 ends the transfer.
        if (Body.size() + qint64(size) > MaxBytes) {
            TooLong = true;
            return false;
        }
        Body.append(data, qsizetype(size));
        return !Stop;
    }
    bool OnTick() override { return !Stop; }

    std::variant<Stretch, DownloadFailure> Fetch(const QString &url, const DownloadSettings &settings, std::int64_t lastBytes,
                                         std::int64_t from)
    {
        TransferRequest request(url, settings);
        const TransferRequest::Result head = request.Head(*this);
        if (head.CurlCode != CURLE_OK)
            return DownloadFailure{.Fault = DownloadFault::Transport, .Text = head.ErrorText};
        if (auto failure = ResponseValidator::CheckStatus(head.Reply.HttpStatus))
            return failure->Why;
        Stretch stretch;
        stretch.File = PartValidators::FromReply(head.Reply);
        const std::int64_t length = stretch.File.Length;
        if (!head.Reply.AcceptsRanges || !stretch.File.AllowResume())
            return DownloadFailure{.Fault = DownloadFault::RangesNotServed};
        stretch.Offset = from >= 0 ? std::min(from, length) : std::max<std::int64_t>(length - lastBytes, 0);
        if (stretch.Offset >= length)
            return DownloadFailure{.Fault = DownloadFault::NoBytesThere};
        // From the file's start the range's end is named: a file shorter than the bytes asked
        // for is still fetched as a range, which If-Range guards, never as a plain download.
        const TransferRequest::Result get =
            request.Get(*this, stretch.Offset, stretch.File.IfRange(), stretch.Offset == 0 ? length - 1 : -1);
        if (Stop)
            return DownloadFailure{}; // cancelled: the job ends Cancelled
        if (TooLong)
            return DownloadFailure{.Fault = DownloadFault::PartTooLong, .Limit = MaxBytes};
        if (get.CurlCode != CURLE_OK)
            return DownloadFailure{.Fault = DownloadFault::Transport, .Text = get.ErrorText};
        // Only the exact stretch asked for, of the file the size query saw.
        const std::string expected = "bytes " + std::to_string(stretch.Offset) + "-" + std::to_string(length - 1) + "/"
                                   + std::to_string(length);
        if (get.Reply.HttpStatus != 206 || get.Reply.ContentRange != expected
            || Body.size() != qsizetype(length - stretch.Offset))
            return DownloadFailure{.Fault = DownloadFault::NotThePartAsked};
        stretch.Bytes = std::move(Body);
        return stretch;
    }
};

FileRangeJob::FileRangeJob(const QString &url, DownloadSettings settings, std::int64_t lastBytes, std::int64_t from,
                           std::int64_t maxBytes, QObject *parent)
    : BackgroundJob(parent), Url(url), Settings(std::move(settings)), LastBytes(lastBytes), From(from),
      MaxBytes(maxBytes)
{
}

FileRangeJob::~FileRangeJob()
{
    if (Work)
        Work->Stop = true;
}

void FileRangeJob::Begin()
{
    Work = std::make_shared<Worker>();
    Work->MaxBytes = MaxBytes;
    RunInBackground([this, mail = Mailbox(), work = Work, url = Url, settings = Settings, last = LastBytes,
                     from = From] {
        auto fetched = work->Fetch(url, settings, last, from);
        mail.Post([this, fetched = std::move(fetched)] {
            if (IsCancelRequested())
                return Finish(JobEnd::Cancelled);
            if (const auto *why = std::get_if<DownloadFailure>(&fetched)) {
                Why = *why;
                return Finish(JobEnd::Failed);
            }
            Fetched = std::get<Stretch>(fetched);
            Finish(JobEnd::Succeeded);
        });
    });
}

void FileRangeJob::StopWork()
{
    if (Work)
        Work->Stop = true;
}
