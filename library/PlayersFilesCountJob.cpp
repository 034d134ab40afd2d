#include "library/PlayersFilesCountJob.h"

#include "library/GameFilesRemovalJob.h"
#include "library/GameRecord.h"

#include <variant>

PlayersFilesCountJob::PlayersFilesCountJob(std::filesystem::path gameFolder, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder))
{
}

void PlayersFilesCountJob::Begin()
{
    RunInBackground([this, mail = Mailbox(), folder = GameFolder] {
        std::optional<int> count;
        const auto manifest = GameRecord::LoadManifest(folder);
        if (const auto *loaded = std::get_if<GameManifest>(&manifest))
            count = CountPlayersFiles(folder, *loaded);
        mail.Post([this, count] {
            Counted = count;
            Finish(JobEnd::Succeeded);
        });
    });
}
