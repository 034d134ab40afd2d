#include "download/DownloadWorker.h"

#include "catalog/FreeSpace.h"
#include "download/FileSink.h"
#include "download/PartialDownload.h"
#include "download/ResponseValidator.h"
#include "download/RetryPolicy.h"
#include "download/TransferPacer.h"
#include "download/TransferRequest.h"

#include <algorithm>
#include <curl/curl.h>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(std::chrono::milliseconds ms)
{
    return double(ms.count()) / 1000;
}
} // namespace

// One try: HEAD, then GET into the sink. Ends with a failure, or none for success.
struct DownloadWorker::Attempt : TransferRequest::Observer {
    DownloadWorker &Owner;
    TransferRequest Request;
    FileSink &Sink;
    std::optional<ResponseValidator> Validator;
    std::optional<TransferFailure> Failure;
    std::int64_t Offset = 0; // the bytes the part had when this attempt's transfer started
    std::int64_t Fetched = 0;
    DownloadProgress Progress;
    Clock::time_point Started = Clock::now();
    Clock::time_point LastByte = Started;
    Clock::time_point LastReport;
    bool Stalled = false;
    TransferPacer Pacer;

    Attempt(DownloadWorker &owner, FileSink &sink)
        : Owner(owner), Request(owner.Url, owner.Settings), Sink(sink), Pacer(owner.Settings.Limit)
    {
    }

    std::optional<TransferFailure> Run()
    {
        Owner.Report.Phase(DownloadPhase::Querying);
        const TransferRequest::Result head = Request.Head(*this);
        if (auto failure = Ended(head))
            return failure;
        if (auto failure = ResponseValidator::CheckStatus(head.Reply.HttpStatus))
            return failure;
        const std::int64_t length = head.Reply.ContentLength;
        Validator.emplace(length, Owner.Settings.MaxBytes);
        if (auto failure = Validator->CheckAnnounced(length))
            return failure;
        Progress.Total = length;

        // What an earlier attempt or job kept counts while the file on the server is still the
        // same: a whole file (or a part that holds it all) needs no byte more, any other part
        // continues where the server serves ranges; anything else starts anew.
        const PartValidators file = PartValidators::FromReply(head.Reply);
        const std::optional<PartValidators> kept = PartialDownload::LoadRecord(Owner.Target);
        const bool same = file.AllowResume() && kept == file;
        if (same && PartialDownload::WholeBytes(Owner.Target) == length)
            return AlreadyWhole();
        const std::int64_t keptBytes = PartialDownload::KeptBytes(Owner.Target);
        if (same && keptBytes > 0 && (keptBytes == length || (head.Reply.AcceptsRanges && keptBytes < length)))
            Offset = keptBytes;
        const bool whole = Offset > 0 && Offset == length;
        if (!whole) {
            if (auto failure = CheckFreeSpace(length))
                return failure;
        }
        if (auto error = Offset > 0 ? Sink.Append(Offset) : Sink.Open())
            return TransferFailure{*error, false};
        if (Offset == 0 && file.AllowResume() && head.Reply.AcceptsRanges)
            PartialDownload::SaveRecord(Owner.Target, file);
        Validator->StartAt(Offset);
        Progress.Received = Progress.ResumedFrom = Offset;
        if (!whole) {
            if (auto failure = Transfer(file))
                return failure;
        }
        if (auto failure = Validator->CheckEnd())
            return failure;
        if (auto error = Sink.Commit(Owner.Settings.KeepRecordOfWholeFile))
            return TransferFailure{*error, false};
        Progress.Total = Validator->Expected();
        Progress.ElapsedMs = ElapsedMs(Clock::now());
        Owner.Report.Progress(Progress);
        return std::nullopt;
    }

    // The GET of the bytes the part lacks (all of them when it is empty).
    std::optional<TransferFailure> Transfer(const PartValidators &file)
    {
        Owner.Report.Phase(DownloadPhase::Transferring);
        Started = LastByte = Clock::now();
        LastReport = Started;
        const TransferRequest::Result get = Request.Get(*this, Offset, Offset > 0 ? file.IfRange() : std::string());
        if (auto failure = Ended(get))
            return failure;
        if (!get.BodyStarted) {
            if (auto failure = CheckRange(get.Reply))
                return failure;
            if (auto failure = Validator->CheckReply(get.Reply.HttpStatus, get.Reply.ContentLength))
                return failure;
        }
        return std::nullopt;
    }

    // The whole file is in place already: one report says so, and nothing is fetched.
    std::optional<TransferFailure> AlreadyWhole()
    {
        Progress.Received = Progress.ResumedFrom = Progress.Total;
        Progress.ElapsedMs = 0;
        Owner.Report.Progress(Progress);
        return std::nullopt;
    }

    // A reply to a request for the rest of the file: the exact rest (206 with the range asked
    // for), or the whole file (200: the file changed, or the server ignores ranges), which
    // then starts the part anew. A range that is not the one asked for is never spliced in.
    std::optional<TransferFailure> CheckRange(const ReplyHeaders &reply)
    {
        if (reply.HttpStatus == 206) {
            const std::string asked = "bytes " + std::to_string(Offset) + "-" + std::to_string(Validator->Expected() - 1)
                                    + "/" + std::to_string(Validator->Expected());
            if (Offset > 0 && reply.ContentRange == asked)
                return std::nullopt;
            return TransferFailure{{.Fault = DownloadFault::WrongRange,
                                    .Text = QString::fromStdString(reply.ContentRange),
                                    .Other = QString::fromStdString(asked)},
                                   true, true};
        }
        if (Offset > 0 && reply.HttpStatus >= 200 && reply.HttpStatus <= 299) {
            Offset = 0;
            Validator->StartAt(0);
            Progress.Received = Progress.ResumedFrom = 0;
            if (auto error = Sink.Restart())
                return TransferFailure{*error, false};
        }
        return std::nullopt;
    }

    // The announced length (and what must stay free beside it) against the free bytes.
    std::optional<TransferFailure> CheckFreeSpace(std::int64_t announced) const
    {
        if (!Owner.Settings.FreeBytes || announced < 0)
            return std::nullopt;
        if (FreeSpace::HasRoomBeside(Owner.Settings.FreeBytes(), announced, Owner.Settings.ReserveBytes))
            return std::nullopt;
        return TransferFailure{{.Fault = DownloadFault::NoRoom, .Number = announced}, false};
    }

    // The failure of a finished request, if it had one.
    std::optional<TransferFailure> Ended(const TransferRequest::Result &result)
    {
        if (Failure)
            return Failure;
        if (Stalled)
            return TransferFailure{{.Fault = DownloadFault::Stalled, .Seconds = Seconds(Owner.Settings.StallTimeout)}, true};
        if (result.CurlCode == CURLE_OK)
            return std::nullopt;
        if (result.CurlCode == CURLE_PARTIAL_FILE && Validator)
            return TransferFailure{{.Fault = DownloadFault::ConnectionClosed,
                                    .Number = Validator->Received(),
                                    .Limit = Validator->Expected()},
                                   true};
        return TransferFailure{{.Fault = DownloadFault::Transport, .Text = result.ErrorText},
                               RetryPolicy::IsTransientTransportError(result.CurlCode)};
    }

    bool OnReply(const ReplyHeaders &reply) override
    {
        // Comes before CheckReply, because it may set the validator back to the start, and the
        // reply must be judged from there.
        Failure = CheckRange(reply);
        if (!Failure)
            Failure = Validator->CheckReply(reply.HttpStatus, reply.ContentLength);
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
        Fetched += std::int64_t(size);
        LastByte = Clock::now();
        ReportNow(LastByte);
        // Held to the player's limit before the next block; the wait is not a stall.
        Pacer.Spend(std::int64_t(size), LastByte);
        if (!Owner.KeepToLimit(Pacer))
            return false;
        LastByte = Clock::now();
        return true;
    }

    bool OnTick() override
    {
        if (Owner.Cancelled())
            return false;
        const Clock::time_point now = Clock::now();
        // Each block moves LastByte forward, so this limits the silence and not the length of the
        // whole transfer.
        if (now - LastByte > Owner.Settings.StallTimeout) {
            Stalled = true;
            return false;
        }
        // Reports go on while no data comes, so the elapsed time grows and the speed shown falls.
        // During HEAD there are no figures to report.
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
    FileSink sink(Target, Settings.WrittenUpTo);
    for (int attempt = 1;; ++attempt) {
        outcome.Attempts = attempt;
        Attempt run(*this, sink);
        const std::optional<TransferFailure> failure = run.Run();
        outcome.Last = run.Progress;
        outcome.FetchedBytes += run.Fetched;
        if (Cancelled()) {
            outcome.Result = DownloadOutcome::Cancelled;
            outcome.KeptBytes = LeavePart(sink, KeepsPart());
            return outcome;
        }
        if (!failure) {
            outcome.Result = DownloadOutcome::Succeeded;
            return outcome;
        }
        // A passing failure keeps what arrived: the next attempt, or a later download of the
        // same file, continues from it.
        if (failure->Transient && !failure->DropPart)
            sink.Keep();
        else
            sink.Discard();
        if (!failure->Transient || attempt > Settings.MaxRetries) {
            outcome.Result = DownloadOutcome::Failed;
            outcome.Failure = failure->Why;
            outcome.KeptBytes = LeavePart(sink, failure->Transient);
            return outcome;
        }
        // While the retry waits, the bar shows what is kept, and no speed.
        DownloadProgress kept = outcome.Last;
        kept.Received = kept.ResumedFrom = std::max<std::int64_t>(PartialDownload::KeptBytes(Target), 0);
        Report.Progress(kept);
        Report.Phase(DownloadPhase::WaitingToRetry);
        if (!PauseBeforeRetry(attempt)) {
            outcome.Result = DownloadOutcome::Cancelled;
            outcome.KeptBytes = LeavePart(sink, KeepsPart());
            return outcome;
        }
    }
}

void DownloadWorker::Cancel(bool keepPart)
{
    {
        std::lock_guard guard(Lock);
        CancelRequested = true;
        // Once a caller has asked to keep the part, a later cancel without that wish does not undo
        // it.
        KeepPart = KeepPart || keepPart;
    }
    // Ends a retry pause at once. A running transfer notices the flag at its next OnData or
    // OnTick.
    Wake.notify_all();
}

bool DownloadWorker::KeepsPart()
{
    std::lock_guard guard(Lock);
    return KeepPart;
}

// At the end of a download that did not succeed: the part (or the whole file an earlier job
// kept) stays when asked and when it can be continued (it has its record); its bytes, or 0
// when it is gone.
std::int64_t DownloadWorker::LeavePart(FileSink &sink, bool keep)
{
    if (keep) {
        sink.Keep();
        if (const std::int64_t whole = PartialDownload::WholeBytes(Target); whole > 0)
            return whole; // kept by an earlier job, and not yet confirmed
        const std::int64_t bytes = PartialDownload::KeptBytes(Target);
        if (bytes > 0 && PartialDownload::LoadRecord(Target))
            return bytes;
    }
    sink.Discard();
    return 0;
}

bool DownloadWorker::Cancelled()
{
    std::lock_guard guard(Lock);
    return CancelRequested;
}

// The wait runs in short slices, each asking the pacer again: a limit raised or lifted meanwhile
// frees the transfer at once.
bool DownloadWorker::KeepToLimit(TransferPacer &pacer)
{
    constexpr std::chrono::milliseconds Slice{50};
    std::unique_lock guard(Lock);
    for (auto wait = pacer.Wait(Clock::now()); wait.count() > 0; wait = pacer.Wait(Clock::now())) {
        if (Wake.wait_for(guard, std::min(wait, Slice), [this] { return CancelRequested; }))
            return false;
    }
    return !CancelRequested;
}

bool DownloadWorker::PauseBeforeRetry(int retry)
{
    std::unique_lock guard(Lock);
    // wait_for returns the predicate's value: true after a cancel, false when the pause ran its
    // full length, hence the negation. The flag is tested before sleeping too, so a cancel made
    // just before the pause is not missed.
    return !Wake.wait_for(guard, RetryPolicy::PauseBefore(retry, Settings.FirstRetryPause),
                          [this] { return CancelRequested; });
}
