#include "library/VerifyJob.h"

#include "platform/PosixFile.h"
#include "platform/ReadingThreads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <numeric>
#include <thread>

namespace {

constexpr auto ReportInterval = std::chrono::milliseconds(50);


} // namespace

VerifyResult CheckGameFiles(const std::filesystem::path &gameFolder, const GameManifest &manifest,
                            const std::vector<std::size_t> &files, int workers, std::atomic<std::int64_t> &checked,
                            const std::atomic<bool> &stop)
{
    std::vector<std::size_t> order = files;
    if (order.empty()) {
        order.resize(manifest.Files.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
    }
    VerifyResult result;
    result.Files = int(order.size());
    std::vector<FileDamage> damage(manifest.Files.size(), FileDamage::Intact);
    const PosixFile::Fd folder(OpenGameFolder(gameFolder));
    const auto sizeOf = [&](std::size_t index) { return std::uint64_t(manifest.Files[index].Size); };
    ReadOnThreads(order, sizeOf, workers, stop, [&]() -> std::function<void(std::size_t)> {
        auto check = std::make_shared<GameFileCheck>(folder.get());
        return [&, check](std::size_t index) {
            const auto read = [&](std::int64_t bytes) { checked.fetch_add(bytes, std::memory_order_relaxed); };
            const ManifestFile &file = manifest.Files[index];
            const FileDamage found = folder.isOpen() ? check->Check(file, read, stop) : FileDamage::Missing;
            damage[index] = found;
            if (found != FileDamage::Intact && found != FileDamage::ContentDiffers)
                checked.fetch_add(file.Size, std::memory_order_relaxed); // nothing of it was read
        };
    });

    std::vector<std::size_t> inOrder = order;
    std::sort(inOrder.begin(), inOrder.end());
    for (std::size_t index : inOrder) {
        const ManifestFile &file = manifest.Files[index];
        result.Bytes += file.Size;
        if (damage[index] == FileDamage::Intact)
            continue;
        result.Damaged.push_back({file.Path, damage[index], file.CompressedSize});
        result.RepairBytes += file.CompressedSize;
    }
    return result;
}

struct VerifyJob::Shared {
    std::atomic<bool> Stop{false};
    std::atomic<std::int64_t> Checked{0};
    std::mutex Lock;
    std::condition_variable Wake;
    bool Done = false;
};

VerifyJob::VerifyJob(std::filesystem::path gameFolder, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder)), Workers(ReadingThreadCount())
{
}

VerifyJob::VerifyJob(std::filesystem::path gameFolder, GameManifest manifest, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder)), Given(std::move(manifest)), Workers(ReadingThreadCount())
{
}

VerifyJob::~VerifyJob()
{
    if (Work)
        Work->Stop = true;
}

VerifyState VerifyJob::State() const
{
    return StateOf(Phase, VerifyState::Done, VerifyState::Failed, VerifyState::Cancelled);
}

void VerifyJob::Begin()
{
    Work = std::make_shared<Shared>();
    EnterPhase(Phase, VerifyState::Checking);
    if (Given)
        return Check(std::make_shared<const GameManifest>(std::move(*Given)));
    RunInBackground([this, mail = Mailbox(), folder = GameFolder] {
        auto loaded = GameRecord::LoadManifest(folder);
        mail.Post([this, loaded = std::move(loaded)]() mutable {
            if (IsCancelRequested())
                return Finish(JobEnd::Cancelled);
            if (auto *manifest = std::get_if<GameManifest>(&loaded))
                return Check(std::make_shared<const GameManifest>(std::move(*manifest)));
            const auto failure = std::get<GameRecord::ManifestLoadFailure>(loaded);
            if (failure.Fault == GameRecord::LoadFault::Missing && Source)
                return FetchManifest();
            LoadFailure = failure;
            Finish(JobEnd::Failed);
        });
    });
}

void VerifyJob::FetchManifest()
{
    EnterPhase(Phase, VerifyState::FetchingManifest);
    auto *fetch = new ManifestFetchJob(GameFolder, *Source);
    RunPart(fetch, [this, fetch](JobEnd ended, const QString &) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        if (ended == JobEnd::Failed) {
            MakeFailure = fetch->Failure();
            return Finish(JobEnd::Failed);
        }
        Made = true;
        EnterPhase(Phase, VerifyState::Checking);
        Check(fetch->Manifest());
    });
}

void VerifyJob::Check(std::shared_ptr<const GameManifest> manifest)
{
    const std::int64_t total = manifest->TotalBytes();
    SetProgress({0, total});
    RunInBackground([this, mail = Mailbox(), work = Work, folder = GameFolder, manifest, workers = Workers, total] {
        // The reads run on threads of their own; this one reports their progress meanwhile.
        std::thread reporter([&, mail] {
            std::unique_lock guard(work->Lock);
            while (!work->Wake.wait_for(guard, ReportInterval, [&] { return work->Done; })) {
                const std::int64_t done = work->Checked.load();
                mail.Post([this, done, total] { SetProgress({done, total}); });
            }
        });
        VerifyResult result = CheckGameFiles(folder, *manifest, {}, workers, work->Checked, work->Stop);
        {
            std::lock_guard guard(work->Lock);
            work->Done = true;
        }
        work->Wake.notify_all();
        reporter.join();
        const bool stopped = work->Stop;
        mail.Post([this, stopped, total, result = std::move(result), manifest]() mutable {
            if (stopped)
                return Finish(JobEnd::Cancelled);
            SetProgress({total, total});
            Outcome = std::move(result);
            Checked = std::move(manifest);
            Finish(JobEnd::Succeeded);
        });
    });
}

void VerifyJob::StopWork()
{
    if (Work)
        Work->Stop = true;
    BackgroundJob::StopWork(); // the manifest's fetch, when it runs
}
