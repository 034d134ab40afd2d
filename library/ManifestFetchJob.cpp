#include "library/ManifestFetchJob.h"

#include "download/FileDownloadJob.h"
#include "library/ArchiveOpener.h"
#include "library/ArchivePlan.h"
#include "library/GameFileCheck.h"
#include "library/GameRecord.h"
#include "library/GrowingArchive.h"
#include "library/PlacedManifest.h"
#include "platform/PosixFile.h"

#include <sys/stat.h>
#include <variant>

namespace {

// True when one file of the manifest at least is on disk, a regular file of its size.
bool AnyFileOnDisk(const std::filesystem::path &gameFolder, const GameManifest &manifest)
{
    const PosixFile::Fd folder(OpenGameFolder(gameFolder));
    if (!folder.isOpen())
        return false;
    for (const ManifestFile &file : manifest.Files) {
        const PosixFile::Fd fd(OpenBeneath(folder.get(), file.Path));
        struct stat info {};
        if (fd.isOpen() && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == file.Size)
            return true;
    }
    return false;
}

} // namespace

ManifestFetchJob::ManifestFetchJob(std::filesystem::path gameFolder, ArchiveSource source, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder)), Source(std::move(source))
{
}

void ManifestFetchJob::Begin()
{
    auto *end = new ArchiveEndJob(FileDownloadJob::UrlFor(Source.BaseUrl, Source.ArchiveName), Source.Settings);
    RunPart(end, [this, end](JobEnd ended, const QString &message) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        if (ended == JobEnd::Succeeded)
            return MakeManifest(end->Result());
        switch (end->Failure()) {
        case ArchiveEndJob::Fault::FetchFailed:
            return Fail({ManifestFetchFault::FetchFailed, message, std::nullopt});
        case ArchiveEndJob::Fault::NotAnArchive:
            return Fail({ManifestFetchFault::NotAnArchive, {}, std::nullopt});
        case ArchiveEndJob::Fault::ArchiveChanged:
            return Fail({ManifestFetchFault::ArchiveChanged, {}, std::nullopt});
        }
    });
}

void ManifestFetchJob::MakeManifest(const FileRangeJob::Stretch &end)
{
    RunInBackground([this, mail = Mailbox(), folder = GameFolder, end,
                     archive = ManifestArchive{Source.ArchiveName.toStdString(), Source.Version, {}}]() mutable {
        // Only the end is at hand: a read of anything before it fails at once.
        auto held = std::make_shared<GrowingArchive>(std::filesystem::path(), end.File.Length, end.Offset, end.Bytes);
        held->Abandon();
        auto planned = PlanArchive(ArchiveOpener{{}, held}, false);
        std::variant<GameManifest, ManifestFetchFailure> outcome;
        if (const auto *why = std::get_if<ExtractionFailure>(&planned)) {
            outcome = ManifestFetchFailure{ManifestFetchFault::Refused, {}, *why};
        } else {
            const ArchivePlan &plan = std::get<ArchivePlan>(planned);
            archive.Validators = end.File;
            if (!AnyFileOnDisk(folder, ManifestOfPlan(plan, archive)))
                outcome = ManifestFetchFailure{ManifestFetchFault::NotThisGame, {}, std::nullopt};
            else if (!RecordPlacedManifest(folder, plan, archive, false))
                outcome = ManifestFetchFailure{ManifestFetchFault::NotSaved, {}, std::nullopt};
            else if (auto saved = GameRecord::LoadManifest(folder); std::holds_alternative<GameManifest>(saved))
                outcome = std::get<GameManifest>(std::move(saved));
            else
                outcome = ManifestFetchFailure{ManifestFetchFault::NotSaved, {}, std::nullopt};
        }
        mail.Post([this, outcome = std::move(outcome)]() mutable {
            if (auto *failure = std::get_if<ManifestFetchFailure>(&outcome))
                return Fail(std::move(*failure));
            Made = std::make_shared<const GameManifest>(std::get<GameManifest>(std::move(outcome)));
            Finish(JobEnd::Succeeded);
        });
    });
}

void ManifestFetchJob::Fail(ManifestFetchFailure failure)
{
    Fault = std::move(failure);
    Finish(JobEnd::Failed);
}
