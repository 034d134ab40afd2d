#include "download/DownloadWorker.h"

#include "catalog/FreeSpace.h"
#include "download/FileSink.h"
#include "download/ResponseValidator.h"
#include "download/RetryPolicy.h"
#include "download/TransferRequest.h"

#include <curl/curl.h>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

QString Seconds(std::chrono::milliseconds ms)
{
    return QString::number(double(ms.count()) / 1000, 'g', 6);
}
} // namespace

// One try: HEAD, then GET into the sink. Ends with a failure, or none for success.
struct DownloadWorker::Attempt : TransferRequest::Observer {
    DownloadWorker &Owner;
    TransferRequest Request;
    FileSink &Sink;
    std::optional<ResponseValidator> Validator;
    std::optional<TransferFailure> Failure;
    DownloadProgress Progress;
    Clock::time_point Started = Clock::now();
    Clock::time_point LastByte = Started;
    Clock::time_point LastReport;
    bool Stalled = false;

    Attempt(DownloadWorker &owner, FileSink &sink)
        : Owner(owner), Request(owner.Url, owner.Settings), Sink(sink)
    {
    }

    std::optional<TransferFailure> Run()
    {
        Owner.Report.Phase(DownloadPhase::Querying);
        const TransferRequest::Result head = Request.Head(*this);
        if (auto failure = Ended(head))
            return failure;
        if (auto failure = ResponseValidator::CheckStatus(head.HttpStatus))
            return failure;
        Validator.emplace(head.ContentLength, Owner.Settings.MaxBytes);
        if (auto failure = Validator->CheckAnnounced(head.ContentLength))
            return failure;
        if (auto failure = CheckFreeSpace(head.ContentLength))
            return failure;
        Progress.Total = head.ContentLength;

        if (auto error = Sink.Open())
            return TransferFailure{*error, false};
        Owner.Report.Phase(DownloadPhase::Transferring);
        Started = LastByte = Clock::now();
        LastReport = Started;
        const TransferRequest::Result get = Request.Get(*this);
        if (auto failure = Ended(get))
            return failure;
        if (!get.BodyStarted) {
            if (auto failure = Validator->CheckReply(get.HttpStatus, get.ContentLength))
                return failure;
        }
        if (auto failure = Validator->CheckEnd())
            return failure;
        if (auto error = Sink.Commit())
            return TransferFailure{*error, false};
        Progress.Total = Validator->Expected();
        Progress.ElapsedMs = ElapsedMs(Clock::now());
        Owner.Report.Progress(Progress);
        return std::nullopt;
    }

    // The announced length (and what must stay free beside it) against the free bytes.
    std::optional<TransferFailure> CheckFreeSpace(std::int64_t announced) const
    {
        if (!Owner.Settings.FreeBytes || announced < 0)
            return std::nullopt;
        if (FreeSpace::HasRoomBeside(Owner.Settings.FreeBytes(), announced, Owner.Settings.ReserveBytes))
            return std::nullopt;
        return TransferFailure{QStringLiteral("the disk has not enough free space for its %1 bytes").arg(announced),
                               false};
    }

    // The failure of a finished request, if it had one.
    std::optional<TransferFailure> Ended(const TransferRequest::Result &result)
    {
        if (Failure)
            return Failure;
        if (Stalled)
            return TransferFailure{QStringLiteral("no data arrived for %1 s").arg(Seconds(Owner.Settings.StallTimeout)),
                                   true};
        if (result.CurlCode == CURLE_OK)
            return std::nullopt;
        if (result.CurlCode == CURLE_PARTIAL_FILE && Validator)
            return TransferFailure{QStringLiteral("the connection closed after %1 of %2 bytes")
                                       .arg(Validator->Received()).arg(Validator->Expected()),
                                   true};
        return TransferFailure{result.ErrorText, RetryPolicy::IsTransientTransportError(result.CurlCode)};
    }

    bool OnReply(long httpStatus, std::int64_t contentLength) override
    {
        Failure = Validator->CheckReply(httpStatus, contentLength);
        if (!Failure)
            Progress.Total = Validator->Expected();
        return !Failure;
    }

    bool OnData(const char *data, std::size_t size) override
    {
        if (Owner.Cancelled())
            return false;
        Failure = Validator->CheckBlock(std::int64_t(size));
        if (Failure)
            return false;
        if (auto error = Sink.Write(data, size)) {
            Failure = TransferFailure{*error, false};
            return false;
        }
        Progress.Received += std::int64_t(size);
        LastByte = Clock::now();
        ReportNow(LastByte);
        return true;
    }

    bool OnTick() override
    {
        if (Owner.Cancelled())
            return false;
        const Clock::time_point now = Clock::now();
        if (now - LastByte > Owner.Settings.StallTimeout) {
            Stalled = true;
            return false;
        }
        if (Validator)
            ReportNow(now);
        return true;
    }

    void ReportNow(Clock::time_point now)
    {
        if (now - LastReport < Owner.Settings.ProgressInterval)
            return;
        LastReport = now;
        Progress.ElapsedMs = ElapsedMs(now);
        Owner.Report.Progress(Progress);
    }

    std::int64_t ElapsedMs(Clock::time_point now) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now - Started).count();
    }
};

DownloadWorker::DownloadWorker(QString url, std::filesystem::path target, DownloadSettings settings,
                               Events events)
    : Url(std::move(url)), Target(std::move(target)), Settings(std::move(settings)), Report(std::move(events))
{
}

DownloadOutcome DownloadWorker::Run()
{
    DownloadOutcome outcome;
    FileSink sink(Target);
    for (int attempt = 1;; ++attempt) {
        outcome.Attempts = attempt;
        Attempt run(*this, sink);
        const std::optional<TransferFailure> failure = run.Run();
        outcome.Last = run.Progress;
        if (Cancelled()) {
            sink.Discard();
            outcome.Result = DownloadOutcome::Cancelled;
            return outcome;
        }
        if (!failure) {
            outcome.Result = DownloadOutcome::Succeeded;
            return outcome;
        }
        sink.Discard();
        if (!failure->Transient || attempt > Settings.MaxRetries) {
            outcome.Result = DownloadOutcome::Failed;
            outcome.Message = failure->Message;
            return outcome;
        }
        Report.Phase(DownloadPhase::WaitingToRetry);
        if (!PauseBeforeRetry(attempt)) {
            outcome.Result = DownloadOutcome::Cancelled;
            return outcome;
        }
    }
}

void DownloadWorker::Cancel()
{
    {
        std::lock_guard guard(Lock);
        CancelRequested = true;
    }
    Wake.notify_all();
}

bool DownloadWorker::Cancelled()
{
    std::lock_guard guard(Lock);
    return CancelRequested;
}

bool DownloadWorker::PauseBeforeRetry(int retry)
{
    std::unique_lock guard(Lock);
    return !Wake.wait_for(guard, RetryPolicy::PauseBefore(retry, Settings.FirstRetryPause),
                          [this] { return CancelRequested; });
}
