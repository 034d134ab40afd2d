#include "library/ExtractionJob.h"

#include "library/ExtractionRun.h"
#include "platform/BackgroundPriority.h"
#include "platform/WorkerChannel.h"

#include <QDir>
#include <thread>

ExtractionJob::ExtractionJob(const QString &archivePath, const QString &gamesFolder, const QString &folderName,
                             ExtractionMode mode, QObject *parent)
    : QObject(parent), ArchivePath(archivePath), GamesFolder(gamesFolder), FolderName(folderName), Mode(mode),
      Workers(std::thread::hardware_concurrency() > 1 ? 2 : 1)
{
}

ExtractionJob::~ExtractionJob()
{
    if (!Run)
        return;
    Channel->Close();
    Run->Cancel();
}

bool ExtractionJob::IsFinished() const
{
    return CurrentState == ExtractionState::Succeeded || CurrentState == ExtractionState::Failed
        || CurrentState == ExtractionState::Cancelled;
}

void ExtractionJob::start()
{
    if (CurrentState != ExtractionState::Idle)
        return;
    Channel = std::make_shared<WorkerChannel>(this);
    Run = std::make_shared<ExtractionRun>();
    Run->Archive = ArchivePath.toStdString();
    Run->GamesFolder = GamesFolder.toStdString();
    Run->FolderName = FolderName.toStdString();
    Run->Mode = Mode;
    Run->Workers = Workers;
    Run->MaxUnpackedBytes = MaxUnpackedBytes;
    Run->FreeBytes = FreeBytes;
    // The run keeps the channel alive; the channel drops posts once the job is gone.
    WorkerChannel *channel = Channel.get();
    Run->Report.Phase = [channel, owner = this](ExtractionState state) {
        channel->Post([owner, state] { owner->Enter(state); });
    };
    Run->Report.Progress = [channel, owner = this](std::int64_t extracted, std::int64_t archive, int entries,
                                                   int folders) {
        channel->Post([=] { owner->Report(extracted, archive, entries, folders); });
    };
    Enter(ExtractionState::Checking);
    std::thread([run = Run, keep = Channel, owner = this] {
        LowerCurrentThreadPriority();
        const ExtractionRun::Outcome outcome = run->Execute();
        keep->Post([owner, outcome] { owner->End(outcome.State, outcome.Message); });
    }).detach();
}

void ExtractionJob::cancel()
{
    if (IsFinished())
        return;
    if (Run)
        Run->Cancel();
    else
        End(ExtractionState::Cancelled, QString());
}

void ExtractionJob::Enter(ExtractionState state)
{
    if (IsFinished() || state == CurrentState)
        return;
    CurrentState = state;
    emit StateChanged(state);
}

void ExtractionJob::Report(std::int64_t extracted, std::int64_t archive, int entries, int folders)
{
    if (IsFinished() || extracted < Extracted)
        return;
    Extracted = extracted;
    Archive = archive;
    EntryCount = entries;
    FolderEntries = folders;
    emit ProgressChanged(Extracted, Archive);
}

void ExtractionJob::End(ExtractionState state, const QString &message)
{
    if (IsFinished())
        return;
    if (state == ExtractionState::Failed)
        FailureMessage = QStringLiteral("%1 of %2 failed: %3.")
                             .arg(Mode == ExtractionMode::Install ? QStringLiteral("Installation")
                                                                  : QStringLiteral("Update"),
                                  QDir::toNativeSeparators(FolderName), message);
    Enter(state);
    emit Finished(state, FailureMessage);
}
