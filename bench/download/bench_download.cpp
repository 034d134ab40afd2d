// Downloads one file with FileDownloadJob, as the launcher does, and prints its figures:
// bytes, bytes fetched over all attempts (less when it continued a kept part), seconds, MiB/s,
// peak resident memory, longest gap between UI-thread ticks.
#include "bench/support/PeakMemory.h"
#include "bench/support/UiTickProbe.h"
#include "download/FileDownloadJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_download BASE_URL FILE_NAME FOLDER (QUORVEL_CA_FILE names the CA)\n");
        return 2;
    }
    FileDownloadJob job(argv[2], argv[1], argv[3]);
    UiTickProbe probe;
    QElapsedTimer clock;
    int status = 1;
    QObject::connect(&job, &FileDownloadJob::finished, [&](JobEnd end, const QString &message) {
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const auto bytes = job.Details().Received;
        if (end == JobEnd::Succeeded) {
            std::printf("bytes=%lld fetched_bytes=%lld seconds=%.3f mib_per_s=%.1f peak_rss_mib=%.1f "
                        "longest_ui_gap_ms=%lld attempts=%d\n",
                        static_cast<long long>(bytes), static_cast<long long>(job.FetchedBytes()), seconds,
                        double(bytes) / 1048576.0 / seconds, PeakResidentMiB(),
                        static_cast<long long>(probe.LongestGapMs()), job.Attempts());
            status = 0;
        } else {
            // The reason's values as they are: the bench links the core only, not its words.
            const DownloadFailure why = job.Failure().value_or(DownloadFailure{});
            std::fprintf(stderr, "download did not succeed: fault %d (%lld, %lld) %s %s errno %d\n", int(why.Fault),
                         static_cast<long long>(why.Number), static_cast<long long>(why.Limit), qPrintable(why.Text),
                         qPrintable(message), why.OsError);
        }
        app.quit();
    });
    clock.start();
    job.start();
    app.exec();
    return status;
}
