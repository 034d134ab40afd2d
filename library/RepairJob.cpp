#include "library/RepairJob.h"

#include "download/FileDownloadJob.h"
#include "download/PartialDownload.h"
#include "download/ResponseValidator.h"
#include "download/TransferRequest.h"
#include "library/EntryRangeFetch.h"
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

std::int64_t RepairJob::PlannedBytes() const
{
    std::vector<std::size_t> files;
    for (std::size_t i = 0; i < Manifest.Files.size(); ++i)
        if (std::find(Paths.begin(), Paths.end(), Manifest.Files[i].Path) != Paths.end())
            files.push_back(i);
    return RangeBytes(PlanEntryRanges(Manifest, files));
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
    const std::vector<EntryRange> ranges = PlanEntryRanges(manifest, files);

    // Every archive first: nothing is fetched unless all of them are still the manifest's.
    std::map<std::uint32_t, std::unique_ptr<TransferRequest>> requests;
    for (const EntryRange &range : ranges) {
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
    const RangeFetch fetch{manifest, [&](std::uint32_t archive) -> TransferRequest & { return *requests.at(archive); },
                           staging.Fd.get(), stagedName, stop, fetched, report};
    if (const auto failure = FetchEntryRanges(fetch, ranges)) {
        switch (failure->Fault) {
        case RangeFetchFault::Cancelled:
            return JobEnd::Cancelled;
        case RangeFetchFault::Transport:
            return Failed(RepairFault::Transport, {}, 0, failure->Detail);
        case RangeFetchFault::BadReply:
            return Failed(RepairFault::BadReply, {}, failure->Status);
        case RangeFetchFault::EntryDamaged:
            return Failed(RepairFault::EntryDamaged, failure->Path);
        case RangeFetchFault::StagingFailed:
            return Failed(RepairFault::StagingFailed, failure->Path);
        }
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
