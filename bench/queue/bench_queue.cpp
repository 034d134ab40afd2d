// Game installs through the job list, as the launcher runs them, without the window:
//   pause BASE_URL FOLDER RELAY_PID
//       installs Game0; pauses it 1 s after its first byte, keeps it paused 10 s, resumes it.
//       SIGUSR1 to the relay 1 s into the pause and again just before the resume: the relay
//       prints its byte count each time (the difference is what it relayed while paused).
//   queue BASE_URL FOLDER N
//       installs Game0 .. Game<N-1>, all added at once, and prints the seconds to the last end.
//   restart BASE_URL FOLDER
//       the list of Jobs.dat in FOLDER is listed again (as the launcher does at start); with
//       none, Game0 Game1 Game2 are added and Game0 paused once it downloads, and the program
//       waits to be killed; with a list, the paused job is resumed and all run to their end.
// Every mode prints the longest UI-thread gap and the peak resident memory.
#include "bench/support/PeakMemory.h"
#include "bench/support/UiTickProbe.h"
#include "library/JobListFile.h"
#include "library/JobQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

GameJobPlan InstallPlan(const QString &base, const std::string &game)
{
    GameJobPlan plan;
    plan.Kind = GameJobKind::Install;
    plan.ArchiveName = QString::fromStdString(game) + QStringLiteral(".zip");
    plan.DownloadBaseUrl = base;
    plan.GameFolderName = QString::fromStdString(game);
    plan.Download.MaxRetries = 1000;
    return plan;
}

JobKey KeyOf(int index)
{
    return {GameId::FromRow(index), "Game" + std::to_string(index)};
}

void PrintFigures(const UiTickProbe &probe)
{
    std::printf("longest_ui_gap_ms=%lld peak_rss_mib=%.1f\n", static_cast<long long>(probe.LongestGapMs()),
                PeakResidentMiB());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_queue pause|queue|restart BASE_URL FOLDER [RELAY_PID|N]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const QString base = QString::fromLocal8Bit(argv[2]);
    const PlayerFolders folders{std::filesystem::path(argv[3])};
    JobQueue queue(folders);
    UiTickProbe probe;
    QElapsedTimer clock;
    clock.start();
    int failures = 0;
    QObject::connect(&queue, &JobQueue::ended, [&](GameJob *, JobEnd end, const QString &message, bool) {
        if (end != JobEnd::Succeeded) {
            ++failures;
            std::fprintf(stderr, "a job did not succeed: %s\n", qPrintable(message));
        }
        if (queue.Empty()) {
            std::printf("all ended: seconds=%.3f failures=%d\n", double(clock.nsecsElapsed()) / 1e9, failures);
            PrintFigures(probe);
            app.quit();
        }
    });

    if (mode == "pause" && argc == 5) {
        const pid_t relay = pid_t(std::atoi(argv[4]));
        GameJob *job = queue.Add(KeyOf(0), InstallPlan(base, "Game0"));
        bool paused = false;
        QObject::connect(job, &GameJob::progressChanged, [&] {
            if (paused || job->DownloadDetails().Received <= 0)
                return;
            paused = true;
            QTimer::singleShot(1000, [&] {
                queue.Pause(KeyOf(0));
                std::printf("paused at %lld bytes received\n", static_cast<long long>(job->DownloadDetails().Received));
                std::fflush(stdout);
                QTimer::singleShot(1000, [relay] { ::kill(relay, SIGUSR1); });
                QTimer::singleShot(10000, [&, relay] {
                    ::kill(relay, SIGUSR1);
                    QTimer::singleShot(200, [&] { queue.Resume(KeyOf(0)); });
                });
            });
        });
    } else if (mode == "queue" && argc == 5) {
        // Each game's phases on one clock: what the last end waits on (a download, or an
        // extraction after the downloads have all ended).
        for (int i = 0; i < std::atoi(argv[4]); ++i) {
            auto downloaded = std::make_shared<bool>(false);
            queue.Add(KeyOf(i), InstallPlan(base, "Game" + std::to_string(i)), [&clock, i, downloaded](GameJob *job) {
                const auto seconds = [&clock] { return double(clock.nsecsElapsed()) / 1e9; };
                QObject::connect(job, &GameJob::stateChanged, [job, i, downloaded, seconds] {
                    if (job->IsStarted() && job->State() != GameJobState::Idle && job->State() != GameJobState::Downloading
                        && !*downloaded) {
                        *downloaded = true;
                        std::printf("Game%d: download ended at %.3f s\n", i, seconds());
                    }
                });
                QObject::connect(job, &GameJob::finished, [i, seconds] { std::printf("Game%d: ended at %.3f s\n", i, seconds()); });
            });
        }
    } else if (mode == "restart") {
        static JobListFile list(folders.Root());
        QObject::connect(&queue, &JobQueue::listChanged, [&] { list.Save(queue.Listing()); });
        QObject::connect(&list, &JobListFile::loaded, [&](const std::vector<ListedJob> &jobs) {
            if (jobs.empty()) {
                for (int i = 0; i < 3; ++i)
                    queue.Add(KeyOf(i), InstallPlan(base, "Game" + std::to_string(i)));
                GameJob *first = queue.JobOf(KeyOf(0));
                QObject::connect(first, &GameJob::progressChanged, [&queue] {
                    if (queue.Pause(KeyOf(0))) {
                        std::printf("listed: Game0 paused, Game1 running, Game2 queued\n");
                        std::fflush(stdout);
                    }
                });
                return;
            }
            std::printf("listed again:");
            for (const ListedJob &listed : jobs) {
                std::printf(" %s(%s)", listed.FolderName.c_str(), listed.How == ListedJobState::Paused ? "paused" : "queued");
                const int index = std::atoi(listed.FolderName.c_str() + 4);
                queue.Add(KeyOf(index), InstallPlan(base, listed.FolderName), {}, listed.How);
            }
            std::printf("\n");
            std::fflush(stdout);
            queue.Resume(KeyOf(0));
        });
        list.Load();
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    app.exec();
    return failures == 0 ? 0 : 1;
}
