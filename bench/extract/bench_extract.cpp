// Extracts one archive with ExtractionJob, as the launcher installs a game, and prints its
// figures: seconds, longest gap between UI-thread ticks, peak resident memory of the process.
#include "bench/support/PeakMemory.h"
#include "bench/support/UiTickProbe.h"
#include "library/ExtractionJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_extract ARCHIVE GAMES_FOLDER FOLDER_NAME [WORKERS]\n");
        return 2;
    }
    ExtractionJob job(argv[1], argv[2], argv[3], ExtractionMode::Install);
    if (argc > 4)
        job.setWorkerCount(std::atoi(argv[4]));
    UiTickProbe probe;
    QElapsedTimer clock;
    int status = 1;
    QObject::connect(&job, &ExtractionJob::finished, [&](JobEnd end) {
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (end == JobEnd::Succeeded) {
            std::printf("seconds=%.3f archive_bytes=%lld entries=%d longest_ui_gap_ms=%lld peak_rss_mib=%.1f\n",
                        seconds, static_cast<long long>(job.ArchiveBytes()), job.ZipEntryCount(),
                        static_cast<long long>(probe.LongestGapMs()), PeakResidentMiB());
            status = 0;
        } else {
            const ExtractionFailure why = job.Failure().value_or(ExtractionFailure{});
            std::fprintf(stderr, "extraction did not succeed: fault %d, entry \"%s\", errno %d\n", int(why.Fault),
                         why.Entry.c_str(), why.OsError);
        }
        app.quit();
    });
    clock.start();
    job.start();
    app.exec();
    return status;
}
