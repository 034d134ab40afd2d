#include "library/RepairJob.h"

#include "download/FileDownloadJob.h"
#include "download/PartialDownload.h"
#include "download/ResponseValidator.h"
#include "download/TransferRequest.h"
#include "library/EntryStreamWriter.h"
#include "library/GameFileCheck.h"
#include "library/GamePlacement.h"
#include "library/StagedReplacement.h"
#include "library/VerifyJob.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <atomic>
#include <curl/curl.h>
#include <fcntl.h>
#include <map>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// The archive on the service is the one the manifest was made from: the same length and the
// same strong ETag, or, without one, the same Last-Modified date.
std::optional<RepairFault> CompareValidators(const PartValidators &recorded, const PartValidators &served)
{
    const bool tag = !recorded.ETag.empty() && !recorded.ETag.starts_with("W/");
    if (!tag && recorded.LastModified.empty())
        return RepairFault::NoValidator;
    if (recorded.Length != served.Length || (tag ? served.ETag != recorded.ETag
                                                 : served.LastModified != recorded.LastModified))
        return RepairFault::ArchiveChanged;
    return std::nullopt;
}

// Receives one range into its entries, refusing a reply that is not that range.
struct RangeReceiver : TransferRequest::Observer {
    const std::atomic<bool> &Stop;
    EntryStreamWriter &Writer;
    std::string ExpectedRange;
    std::int64_t Expected = 0;
    std::int64_t Received = 0;
    std::atomic<std::int64_t> &Fetched;
    const std::function<void()> &Report;
    std::chrono::steady_clock::time_point LastReport = std::chrono::steady_clock::now();
    bool WrongReply = false;
    long Status = 0;

    RangeReceiver(const std::atomic<bool> &stop, EntryStreamWriter &writer, std::atomic<std::int64_t> &fetched,
                  const std::function<void()> &report)
        : Stop(stop), Writer(writer), Fetched(fetched), Report(report) {}

    bool OnReply(const ReplyHeaders &reply) override
    {
        Status = reply.HttpStatus;
        WrongReply = reply.HttpStatus != 206 || reply.ContentRange != ExpectedRange
                  || (reply.ContentLength >= 0 && reply.ContentLength != Expected);
        return !WrongReply && !Stop;
    }
    bool OnData(const char *data, std::size_t size) override
    {
        Received += std::int64_t(size);
        Fetched += std::int64_t(size);
        if (Received > Expected) {
            WrongReply = true;
            return false;
        }
        return Writer.Feed(data, size) && !Stop;
    }
    bool OnTick() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - LastReport >= std::chrono::milliseconds(50)) {
            LastReport = now;
            Report();
        }
        return !Stop;
    }
};

} // namespace

struct RepairJob::Work {
    std::atomic<bool> Stop{false};
    std::atomic<std::int64_t> Fetched{0};
};

RepairJob::RepairJob(fs::path gameFolder, GameManifest manifest, std::vector<std::string> paths, QString baseUrl,
                     DownloadSettings settings, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder)), Manifest(std::move(manifest)), Paths(std::move(paths)),
      BaseUrl(std::move(baseUrl)), Settings(std::move(settings))
{
}

RepairJob::~RepairJob()
{
    if (Running)
        Running->Stop = true;
}

RepairState RepairJob::State() const
{
    return StateOf(Phase, RepairState::Done, RepairState::Failed, RepairState::Cancelled);
}

std::vector<RepairJob::Range> RepairJob::PlanRanges(const GameManifest &manifest, std::vector<std::size_t> files)
{
    std::sort(files.begin(), files.end(), [&](std::size_t a, std::size_t b) {
        const ManifestFile &x = manifest.Files[a], &y = manifest.Files[b];
        return std::tie(x.Archive, x.EntryOffset) < std::tie(y.Archive, y.EntryOffset);
    });
    std::vector<Range> ranges;
    for (std::size_t index : files) {
        const ManifestFile &file = manifest.Files[index];
        if (!ranges.empty() && ranges.back().Archive == file.Archive
            && file.EntryOffset - ranges.back().End <= CoalesceGapBytes) {
            ranges.back().End = std::max(ranges.back().End, file.EntryLimit);
            ranges.back().Files.push_back(index);
            continue;
        }
        ranges.push_back({file.Archive, file.EntryOffset, file.EntryLimit, {index}});
    }
    return ranges;
}

std::int64_t RepairJob::PlannedBytes() const
{
    std::vector<std::size_t> files;
    for (std::size_t i = 0; i < Manifest.Files.size(); ++i)
        if (std::find(Paths.begin(), Paths.end(), Manifest.Files[i].Path) != Paths.end())
            files.push_back(i);
    std::int64_t bytes = 0;
    for (const Range &range : PlanRanges(Manifest, files))
        bytes += range.End - range.Start;
    return bytes;
}

namespace {

using RepairEnd = std::variant<RepairResult, RepairFailure, JobEnd>; // JobEnd: only Cancelled

struct HeadObserver : TransferRequest::Observer {
    const std::atomic<bool> &Stop;
    explicit HeadObserver(const std::atomic<bool> &stop) : Stop(stop) {}
    bool OnReply(const ReplyHeaders &) override { return true; }
    bool OnData(const char *, std::size_t) override { return true; }
    bool OnTick() override { return !Stop; }
};

RepairFailure Failed(RepairFault fault, std::string path = {}, long status = 0, QString detail = {})
{
    return RepairFailure{fault, std::move(path), status, std::move(detail)};
}

struct StagingFolder {
    fs::path Path;
    PosixFile::Fd Fd;
    ~StagingFolder()
    {
        Fd.reset();
        std::error_code ignored;
        if (!Path.empty())
            fs::remove_all(Path, ignored); // what was moved aside goes with it only after a success
    }
};

RepairEnd RunRepair(const fs::path &gameFolder, const GameManifest &manifest, const std::vector<std::size_t> &files,
                    const QString &baseUrl, const DownloadSettings &settings, std::atomic<bool> &stop,
                    std::atomic<std::int64_t> &fetched, const std::function<void(RepairState)> &enter,
                    const std::function<void()> &report)
{
    if (files.empty())
        return RepairResult{};
    const std::vector<RepairJob::Range> ranges = RepairJob::PlanRanges(manifest, files);

    // Every archive first: nothing is fetched unless all of them are still the manifest's.
    std::map<std::uint32_t, std::unique_ptr<TransferRequest>> requests;
    for (const RepairJob::Range &range : ranges) {
        if (requests.count(range.Archive))
            continue;
        const ManifestArchive &archive = manifest.Archives[range.Archive];
        auto request = std::make_unique<TransferRequest>(
            FileDownloadJob::UrlFor(baseUrl, QString::fromStdString(archive.Name)), settings);
        HeadObserver observer(stop);
        const TransferRequest::Result head = request->Head(observer);
        if (stop)
            return JobEnd::Cancelled;
        if (head.CurlCode != CURLE_OK)
            return Failed(RepairFault::Transport, {}, 0, head.ErrorText);
        if (ResponseValidator::CheckStatus(head.Reply.HttpStatus))
            return Failed(RepairFault::BadStatus, {}, head.Reply.HttpStatus);
        if (auto fault = CompareValidators(archive.Validators, PartValidators::FromReply(head.Reply)))
            return Failed(*fault);
        if (!head.Reply.AcceptsRanges)
            return Failed(RepairFault::NoRanges);
        requests.emplace(range.Archive, std::move(request));
    }

    enter(RepairState::Fetching);
    StagingFolder staging;
    if (GamePlacement::MakeStaging(gameFolder.parent_path(), gameFolder.filename().string(), staging.Path))
        return Failed(RepairFault::StagingFailed);
    staging.Fd = PosixFile::Fd(::open(staging.Path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!staging.Fd.isOpen())
        return Failed(RepairFault::StagingFailed);
    const auto stagedName = [](std::size_t index) { return "entry-" + std::to_string(index); };
    for (const RepairJob::Range &range : ranges) {
        const ManifestArchive &archive = manifest.Archives[range.Archive];
        std::vector<EntryStreamWriter::Entry> entries;
        for (std::size_t index : range.Files)
            entries.push_back({&manifest.Files[index], stagedName(index)});
        EntryStreamWriter writer(staging.Fd.get(), range.Start, std::move(entries));
        RangeReceiver receiver(stop, writer, fetched, report);
        receiver.Expected = range.End - range.Start;
        receiver.ExpectedRange = "bytes " + std::to_string(range.Start) + "-" + std::to_string(range.End - 1) + "/"
                               + std::to_string(archive.Validators.Length);
        const TransferRequest::Result get =
            requests.at(range.Archive)->Get(receiver, range.Start, archive.Validators.IfRange(), range.End - 1);
        report();
        if (stop)
            return JobEnd::Cancelled;
        if (receiver.WrongReply)
            return Failed(RepairFault::BadReply, {}, receiver.Status);
        if (const auto fault = writer.Failure())
            return Failed(*fault == EntryFault::WriteFailed ? RepairFault::StagingFailed : RepairFault::EntryDamaged,
                          writer.FailedPath());
        if (get.CurlCode != CURLE_OK)
            return Failed(RepairFault::Transport, {}, 0, get.ErrorText);
        if (receiver.Received != receiver.Expected || !writer.Finished())
            return Failed(RepairFault::BadReply, {}, receiver.Status);
    }
    if (stop)
        return JobEnd::Cancelled;

    // From here on the game changes: no cancel, and every failure puts it back.
    enter(RepairState::Placing);
    std::error_code ignored;
    fs::create_directories(gameFolder, ignored);
    const PosixFile::Fd game(OpenGameFolder(gameFolder));
    if (!game.isOpen())
        return Failed(RepairFault::PlacingFailed, gameFolder.filename().string());
    StagedReplacement replacement(game.get(), staging.Fd.get());
    for (std::size_t index : files) {
        const ManifestFile &file = manifest.Files[index];
        if (!replacement.Place(stagedName(index), file.Path, file.Mode)) {
            replacement.Undo();
            return Failed(RepairFault::PlacingFailed, file.Path);
        }
    }
    enter(RepairState::Verifying);
    std::atomic<std::int64_t> checked{0};
    const std::atomic<bool> never{false};
    const VerifyResult again = CheckGameFiles(gameFolder, manifest, files, 2, checked, never);
    if (!again.Damaged.empty()) {
        replacement.Undo();
        return Failed(RepairFault::StillDamaged, again.Damaged.front().Path);
    }
    return RepairResult{int(files.size()), fetched.load()};
}

} // namespace

void RepairJob::Begin()
{
    Running = std::make_shared<Work>();
    std::vector<std::size_t> files;
    for (const std::string &path : Paths) {
        const auto it = std::find_if(Manifest.Files.begin(), Manifest.Files.end(),
                                     [&](const ManifestFile &file) { return file.Path == path; });
        if (it == Manifest.Files.end()) {
            Fault = RepairFailure{RepairFault::NotInManifest, path, 0, {}};
            return FinishSoon(JobEnd::Failed);
        }
        if (!EntryStreamWriter::Writes(it->Method)) {
            Fault = RepairFailure{RepairFault::UnsupportedEntry, path, 0, {}};
            return FinishSoon(JobEnd::Failed);
        }
        files.push_back(std::size_t(it - Manifest.Files.begin()));
    }
    const std::int64_t planned = PlannedBytes();
    EnterPhase(Phase, RepairState::Checking);
    SetProgress({0, planned});
    RunInBackground([this, mail = Mailbox(), work = Running, files, planned, folder = GameFolder,
                     manifest = Manifest, url = BaseUrl, settings = Settings] {
        const auto enter = [this, mail](RepairState state) { mail.Post([this, state] { EnterPhase(Phase, state); }); };
        const auto report = [this, mail, work, planned] {
            mail.Post([this, fetched = work->Fetched.load(), planned] { SetProgress({fetched, planned}); });
        };
        RepairEnd outcome = RunRepair(folder, manifest, files, url, settings, work->Stop, work->Fetched, enter, report);
        mail.Post([this, outcome = std::move(outcome)] {
            if (const auto *result = std::get_if<RepairResult>(&outcome)) {
                this->Outcome = *result;
                return Finish(JobEnd::Succeeded);
            }
            if (const auto *failure = std::get_if<RepairFailure>(&outcome)) {
                Fault = *failure;
                return Finish(JobEnd::Failed);
            }
            Finish(JobEnd::Cancelled);
        });
    });
}

void RepairJob::StopWork()
{
    if (Running)
        Running->Stop = true;
}
