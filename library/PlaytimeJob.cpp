#include "library/PlaytimeJob.h"

PlaytimeJob::PlaytimeJob(std::filesystem::path gameFolder, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder))
{
}

PlaytimeJob::PlaytimeJob(std::filesystem::path gameFolder, PlaySession session, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder)), Session(session)
{
}

void PlaytimeJob::Begin()
{
    RunInBackground([this, mail = Mailbox(), folder = GameFolder, session = Session] {
        std::optional<Playtime> now = session ? GamePlaytime::RecordSession(folder, *session) : GamePlaytime::Load(folder);
        const bool written = now.has_value();
        const Playtime playtime = written ? *now : GamePlaytime::Load(folder);
        mail.Post([this, written, playtime] {
            Read = playtime;
            Finish(written ? JobEnd::Succeeded : JobEnd::Failed);
        });
    });
}
