// The launcher's update of the update bench, as a program that can be killed at any moment:
//   bench_update_launcher record GAME INSTALL_ARCHIVE VERSION
//       writes the record an install of that archive leaves (the game's manifest)
//   bench_update_launcher update BASE_URL GAME TEMP FOLDER_NAME TARGET_VERSION INSTALLED_VERSION
//       runs the launcher's update (VersionUpdateJob, off the UI thread as in the window) and
//       prints "layer=patch|entries fetched=BYTES seconds=S"; exits 3 when only the whole
//       archive could do it, 1 on a failure. QUORVEL_CA_FILE names the service's authority.
#include "library/ArchivePlan.h"
#include "library/GameRecord.h"
#include "updates/VersionUpdateJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "record" && argc == 5) {
        auto planned = PlanArchive(std::filesystem::path(argv[3]));
        if (const auto *why = std::get_if<ExtractionFailure>(&planned)) {
            std::fprintf(stderr, "bench_update_launcher: the archive was refused (fault %d, entry \"%s\")\n",
                         int(why->Fault), why->Entry.c_str());
            return 1;
        }
        const ManifestArchive archive{std::filesystem::path(argv[3]).filename().string(), argv[4], {}};
        return GameRecord::SaveManifest(argv[2], ManifestOfPlan(std::get<ArchivePlan>(planned), archive)) ? 0 : 1;
    }
    if (command == "update" && argc == 8) {
        const std::string folder = argv[5], target = argv[6];
        VersionUpdateJob job(ChangesOnlyUpdateSource{argv[3], argv[4], QString::fromLocal8Bit(argv[2]), folder, target,
                                                     argv[7], QString::fromStdString(folder + ".U." + target + ".zip"),
                                                     DownloadSettings::FromEnvironment()});
        QElapsedTimer clock;
        int status = 1;
        QObject::connect(&job, &BackgroundJob::finished, [&](JobEnd end, const QString &message) {
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            if (end == JobEnd::Succeeded) {
                std::printf("layer=%s fetched=%lld seconds=%.3f\n", job.Layer() == UpdateLayer::Patch ? "patch" : "entries",
                            static_cast<long long>(job.FetchedBytes()), seconds);
                status = 0;
            } else {
                std::fprintf(stderr, "bench_update_launcher: %s\n", qPrintable(message));
                status = job.NeedsWholeArchive() ? 3 : 1;
            }
            app.quit();
        });
        clock.start();
        job.start();
        app.exec();
        return status;
    }
    std::fprintf(stderr, "usage: bench_update_launcher record GAME INSTALL_ARCHIVE VERSION | update BASE_URL GAME TEMP "
                         "FOLDER_NAME TARGET_VERSION INSTALLED_VERSION\n");
    return 2;
}
