#include "library/ExtractionRun.h"

#include "catalog/FreeSpace.h"
#include "library/ArchiveOpener.h"
#include "library/ArchivePlan.h"
#include "library/EntryExtractor.h"
#include "library/ExtractionProgress.h"
#include "library/GamePlacement.h"
#include "library/UpdateBesideGame.h"
#include "platform/FolderSwitch.h"
#include "library/GrowingArchive.h"
#include "platform/BackgroundPriority.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order in which the workers take the files, each the next one not yet taken, so that
// none idles while another still has work: the large files first, largest first, so that
// none is left for the end; then the small ones in archive order, so that their reads move
// forward through the file. An archive still downloading is taken in archive order: the
// entries as they arrive.
constexpr std::int64_t LargeFileBytes = 1024 * 1024;

std::vector<const PlannedFile *> WorkOrder(const std::vector<PlannedFile> &files, bool asTheyArrive)
{
    std::vector<const PlannedFile *> order;
    for (const PlannedFile &file : files)
        order.push_back(&file);
    if (asTheyArrive)
        return order;
    const auto small =
        std::stable_partition(order.begin(), order.end(), [](auto *file) { return file->Size >= LargeFileBytes; });
    std::stable_sort(order.begin(), small, [](auto *a, auto *b) { return a->Size > b->Size; });
    return order;
}

std::optional<ExtractionFailure> MakeFolders(const fs::path &root, const std::vector<std::string> &folders)
{
    for (const std::string &folder : folders) {
        const fs::path path = root / folder;
        if (::mkdir(path.c_str(), 0755) != 0) {
            ExtractionFailure failure = FailureOf(ExtractionFault::FolderNotMade);
            failure.Entry = folder;
            return failure;
        }
    }
    return std::nullopt;
}

} // namespace

ExtractionRun::Outcome ExtractionRun::Execute()
{
    Report.Phase(ExtractionState::Checking);
    if (Mode == ExtractionMode::Update)
        RecoverInterruptedSwitch(GamesFolder / FolderName); // what a killed update left beside the game
    // An archive still downloading is planned from its central directory alone; its local
    // headers are checked as they arrive and all of them again once the file is whole.
    auto planned = Stream ? PlanArchive(Opener(), false) : PlanArchive(Archive);
    if (auto *refusal = std::get_if<ExtractionFailure>(&planned))
        return {ExtractionState::Failed, *refusal};
    const ArchivePlan &plan = std::get<ArchivePlan>(planned);
    if (auto refusal = RefuseUnpackedSize(plan.UncompressedBytes))
        return {ExtractionState::Failed, *refusal};
    Report.Progress(0, plan.ArchiveBytes, plan.ZipEntryCount, plan.ZipFolderEntries);

    fs::path staging;
    if (auto error = GamePlacement::MakeStaging(GamesFolder, FolderName, staging))
        return {ExtractionState::Failed, PlacementFailed(ExtractionFault::StagingFailed, *error)};
    Outcome outcome = Extract(plan, staging);
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return outcome;
}

void ExtractionRun::Cancel()
{
    Stop = true;
    CancelRequested = true;
    if (Stream)
        Stream->Abandon(); // a worker waiting for bytes stops waiting
}

ArchiveOpener ExtractionRun::Opener() const
{
    return ArchiveOpener{Archive, Stream};
}

// After a streamed extraction: the download must have ended with the very file that was
// planned (its end as read first), which must then pass every check of a whole archive.
std::optional<ExtractionRun::Outcome> ExtractionRun::CheckWholeArchive()
{
    if (!Stream->WaitUntilWhole()) {
        if (CancelRequested)
            return Outcome{ExtractionState::Cancelled, std::nullopt};
        return Outcome{ExtractionState::Failed, FailureOf(ExtractionFault::ArchiveChanged), true};
    }
    auto whole = PlanArchive(Stream->WholeFile());
    if (auto *refusal = std::get_if<ExtractionFailure>(&whole))
        return Outcome{ExtractionState::Failed, *refusal};
    return std::nullopt;
}

std::optional<ExtractionFailure> ExtractionRun::RefuseUnpackedSize(std::int64_t unpackedBytes) const
{
    if (MaxUnpackedBytes >= 0 && unpackedBytes > MaxUnpackedBytes)
        return FailureOf(ExtractionFault::UnpacksTooLarge, unpackedBytes, MaxUnpackedBytes);
    if (FreeBytes && !FreeSpace::HasRoomBeside(FreeBytes(), unpackedBytes, FreeSpace::SpareBytes))
        return FailureOf(ExtractionFault::NoRoom, unpackedBytes);
    return std::nullopt;
}

ExtractionRun::Outcome ExtractionRun::Extract(const ArchivePlan &plan, const fs::path &staging)
{
    Report.Phase(ExtractionState::Extracting);
    if (auto error = MakeFolders(staging, plan.Folders))
        return {ExtractionState::Failed, *error};

    ExtractionProgress progress(plan.ArchiveBytes, plan.CompressedBytes, int(plan.Files.size()));
    const std::vector<const PlannedFile *> order = WorkOrder(plan.Files, Stream != nullptr);
    std::atomic<std::size_t> next{0};
    const int workers = std::max(1, std::min<int>(Workers, int(plan.Files.size())));
    std::mutex lock;
    std::condition_variable wake;
    std::size_t running = std::size_t(workers);
    std::optional<ExtractionFailure> failure;
    // A streamed archive is checked whole as soon as its download ends, while the workers
    // still write its last entries.
    std::optional<Outcome> wholeRefused;
    std::thread wholeCheck;
    if (Stream)
        wholeCheck = std::thread([&] { wholeRefused = CheckWholeArchive(); });
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            LowerCurrentThreadPriority(ThreadWork::CpuBound);
            EntryExtractor extractor(Opener(), staging, progress, Stop, workers);
            std::optional<ExtractionFailure> error = extractor.Extract(order, next);
            std::lock_guard guard(lock);
            if (error && !failure) {
                failure = std::move(error);
                Stop = true;
            }
            --running;
            wake.notify_all();
        });
    }
    {
        std::unique_lock guard(lock);
        while (!wake.wait_for(guard, ReportInterval, [&] { return running == 0; })) {
            guard.unlock();
            Report.Progress(progress.ExtractedBytes(), plan.ArchiveBytes, plan.ZipEntryCount, plan.ZipFolderEntries);
            guard.lock();
        }
    }
    for (std::thread &thread : threads)
        thread.join();
    // Whether the download under a failed run broke, before the check stops waiting for it.
    const bool broke = failure && Stream && Stream->Broken();
    if (wholeCheck.joinable()) {
        if (failure || CancelRequested)
            Stream->Abandon(); // the download may end only once this run has
        wholeCheck.join();
    }

    if (CancelRequested)
        return {ExtractionState::Cancelled, std::nullopt};
    if (failure)
        return {ExtractionState::Failed, *failure, broke};
    if (wholeRefused)
        return *wholeRefused;

    Report.Phase(ExtractionState::Placing);
    const fs::path game = GamesFolder / FolderName;
    std::error_code ignored;
    if (Mode == ExtractionMode::Update && fs::is_directory(fs::symlink_status(game, ignored))) {
        const auto record = [&](const fs::path &next) {
            if (Placed)
                Placed(plan, next);
        };
        if (auto error = UpdateBesideGame(staging, game, record))
            return {ExtractionState::Failed, PlacementFailed(ExtractionFault::StagingFailed, *error)};
    } else {
        if (auto error = GamePlacement::MoveIntoPlace(staging, game))
            return {ExtractionState::Failed, PlacementFailed(ExtractionFault::NotPlaced, *error)};
        if (Placed)
            Placed(plan, game);
    }
    Report.Progress(progress.ExtractedBytes(), plan.ArchiveBytes, plan.ZipEntryCount, plan.ZipFolderEntries);
    return {ExtractionState::Succeeded, std::nullopt};
}
