#include "library/ExtractionJob.h"

#include "library/ExtractionRun.h"
#include "library/ExtractionWorkers.h"


ExtractionJob::ExtractionJob(const QString &archivePath, const QString &gamesFolder, const QString &folderName,
                             ExtractionMode mode, QObject *parent)
    : BackgroundJob(parent), ArchivePath(archivePath), GamesFolder(gamesFolder), FolderName(folderName), Mode(mode),
      Workers(ExtractionWorkersFor(UsableCores()))
{
}

ExtractionJob::~ExtractionJob()
{
    // Run is null when the job was never begun.
    if (Run)
        Run->Cancel();
}

ExtractionState ExtractionJob::State() const
{
    return StateOf(Phase, ExtractionState::Succeeded, ExtractionState::Failed, ExtractionState::Cancelled);
}

void ExtractionJob::Begin()
{
    Run = std::make_shared<ExtractionRun>();
    Run->Archive = ArchivePath.toStdString();
    Run->GamesFolder = GamesFolder.toStdString();
    Run->FolderName = FolderName.toStdString();
    Run->Mode = Mode;
    Run->Workers = Workers;
    Run->MaxUnpackedBytes = MaxUnpackedBytes;
    Run->FreeBytes = FreeBytes;
    Run->Stream = Stream;
    Run->Placed = OnPlaced;
    // The run may outlive the job: it reaches it through the mailbox only.
    const JobMailbox mail = Mailbox();
    Run->Report.Phase = [this, mail](ExtractionState state) { mail.Post([this, state] { EnterPhase(Phase, state); }); };
    Run->Report.Progress = [this, mail](std::int64_t extracted, std::int64_t archive, int entries, int folders) {
        mail.Post([=, this] { Report(extracted, archive, entries, folders); });
    };
    EnterPhase(Phase, ExtractionState::Checking);
    RunInBackground([this, mail, run = Run] {
        const ExtractionRun::Outcome outcome = run->Execute();
        mail.Post([this, outcome] {
            Broke = outcome.StreamBroke;
            const JobEnd end = outcome.State == ExtractionState::Succeeded ? JobEnd::Succeeded
                             : outcome.State == ExtractionState::Cancelled ? JobEnd::Cancelled
                                                                           : JobEnd::Failed;
            if (end == JobEnd::Failed && outcome.Failure) {
                Why = outcome.Failure;
                Why->Mode = Mode;
                Why->Folder = FolderName;
            }
            Finish(end, {});
        });
    });
}

void ExtractionJob::StopWork()
{
    if (Run)
        Run->Cancel();
}

void ExtractionJob::Report(std::int64_t extracted, std::int64_t archive, int entries, int folders)
{
    // Drops reports that come after the end or would move the bar back. An equal value must pass:
    // the run's first report has 0 bytes extracted but brings the archive size and entry counts.
    if (IsFinished() || extracted < ExtractedBytes())
        return;
    EntryCount = entries;
    FolderEntries = folders;
    SetProgress({extracted, archive});
}
