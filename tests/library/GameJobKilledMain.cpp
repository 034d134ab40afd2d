// Runs one install or update from a test's HTTPS peer and kills itself with SIGKILL the moment
// the job enters its extraction: the download has ended (on the streamed road the extraction
// beside it still runs), the game is not yet in place, and nothing of the job's own clean-up
// runs. What it leaves on disk is what a launcher killed there leaves.
//   game_job_killed <origin> <authority file> <root> install|update plain|streamed
#include "GameJobTestPlan.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: game_job_killed <origin> <authority file> <root> install|update plain|streamed\n");
        return 2;
    }
    GameJobPlan plan = GameJobTestPlan(args[4] == "update" ? GameJobKind::Update : GameJobKind::Install, args[1],
                                       args[2], args[3]);
    plan.ExtractWhileDownloading = args[5] == "streamed";
    GameJob job(plan);
    QObject::connect(&job, &GameJob::stateChanged, [&] {
        if (job.State() != GameJobState::Extracting)
            return;
        std::printf("extracting\n");
        std::fflush(stdout);
        std::raise(SIGKILL);
    });
    QObject::connect(&job, &GameJob::finished, [](JobEnd, const QString &message) {
        std::fprintf(stderr, "the job ended before its extraction: %s\n", qPrintable(message));
        QCoreApplication::exit(3);
    });
    job.start();
    return app.exec();
}
