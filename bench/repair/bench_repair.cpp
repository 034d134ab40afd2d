// The repair of an installed game, as the launcher runs it, for bench/repair/run.sh:
//   bench_repair manifest GAME_FOLDER BASE_URL ARCHIVE   a verify of a game without a manifest:
//                                                         the manifest is made from the archive
//                                                         on the service (by range)
//   bench_repair repair GAME_FOLDER BASE_URL             a verify, the repair of what it found,
//                                                         and a verify again
// Each prints its figures on one line (key=value); QUORVEL_CA_FILE names the authority to trust.
#include "bench/support/UiTickProbe.h"
#include "library/RepairJob.h"
#include "library/VerifyJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Runs the job to its end; its end.
JobEnd Run(BackgroundJob &job)
{
    QEventLoop loop;
    JobEnd ended = JobEnd::Failed;
    QObject::connect(&job, &BackgroundJob::finished, &loop, [&](JobEnd end, const QString &) {
        ended = end;
        loop.quit();
    });
    job.start();
    loop.exec();
    return ended;
}

int MakeManifest(const char *folder, const char *baseUrl, const char *archive)
{
    VerifyJob verify(folder);
    verify.setArchiveSource({QString::fromUtf8(baseUrl), QString::fromUtf8(archive), "bench", DownloadSettings::FromEnvironment()});
    QElapsedTimer clock;
    clock.start();
    if (Run(verify) != JobEnd::Succeeded || !verify.MadeManifest()) {
        std::fprintf(stderr, "no manifest was made (fault %d)\n",
                     verify.FetchFailure() ? int(verify.FetchFailure()->Fault) : -1);
        return 1;
    }
    std::printf("seconds=%.3f files=%d damaged=%zu\n", double(clock.nsecsElapsed()) / 1e9, verify.Result().Files,
                verify.Result().Damaged.size());
    return 0;
}

int Repair(const char *folder, const char *baseUrl)
{
    VerifyJob verify(folder);
    if (Run(verify) != JobEnd::Succeeded) {
        std::fprintf(stderr, "the verify failed\n");
        return 1;
    }
    std::vector<std::string> paths;
    for (const DamagedFile &file : verify.Result().Damaged)
        paths.push_back(file.Path);
    RepairJob repair(folder, verify.Manifest(), paths, QString::fromUtf8(baseUrl), DownloadSettings::FromEnvironment());
    UiTickProbe probe;
    QElapsedTimer clock;
    clock.start();
    if (Run(repair) != JobEnd::Succeeded) {
        std::fprintf(stderr, "the repair failed (fault %d)\n", repair.Failure() ? int(repair.Failure()->Fault) : -1);
        return 1;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    VerifyJob again(folder);
    const bool intact = Run(again) == JobEnd::Succeeded && again.Result().Damaged.empty();
    std::printf("damaged=%zu entries_compressed=%lld planned=%lld fetched=%lld seconds=%.3f longest_ui_gap_ms=%lld "
                "intact_after=%s\n",
                paths.size(), static_cast<long long>(verify.Result().RepairBytes),
                static_cast<long long>(repair.PlannedBytes()), static_cast<long long>(repair.Result().FetchedBytes),
                seconds, static_cast<long long>(probe.LongestGapMs()), intact ? "yes" : "no");
    return intact ? 0 : 3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 5 && !std::strcmp(argv[1], "manifest"))
        return MakeManifest(argv[2], argv[3], argv[4]);
    if (argc >= 4 && !std::strcmp(argv[1], "repair"))
        return Repair(argv[2], argv[3]);
    std::fprintf(stderr, "usage: bench_repair manifest GAME_FOLDER BASE_URL ARCHIVE | repair GAME_FOLDER BASE_URL\n");
    return 2;
}
