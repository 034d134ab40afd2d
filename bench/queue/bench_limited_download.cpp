// Downloads one file with FileDownloadJob held to a speed limit that changes part-way, as the
// player does in the settings, and prints what the transfer did:
//   limited:  the rate over the first phase's window, after its first second (the bucket's
//             start), against the limit;
//   changed:  how long after the change the rate over each following second is within 5 % of
//             the new limit;
// with the longest UI-thread gap and the peak resident memory. The job is cancelled at the end.
// Usage: bench_limited_download BASE_URL FILE_NAME FOLDER LIMIT_MIB SECONDS NEW_LIMIT_MIB SECONDS
#include "bench/support/PeakMemory.h"
#include "bench/support/UiTickProbe.h"
#include "download/FileDownloadJob.h"
#include "download/SpeedLimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sample {
    double Seconds;
    std::int64_t Bytes;
};

// Bytes at time t, linear between the reports around it.
double BytesAt(const std::vector<Sample> &samples, double t)
{
    if (samples.empty() || t <= samples.front().Seconds)
        return samples.empty() ? 0 : double(samples.front().Bytes);
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i].Seconds >= t) {
            const Sample &a = samples[i - 1], &b = samples[i];
            const double f = (t - a.Seconds) / (b.Seconds - a.Seconds);
            return double(a.Bytes) + f * double(b.Bytes - a.Bytes);
        }
    return double(samples.back().Bytes);
}

double RateMiB(const std::vector<Sample> &samples, double from, double to)
{
    return (BytesAt(samples, to) - BytesAt(samples, from)) / (to - from) / 1048576.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 8) {
        std::fprintf(stderr, "usage: bench_limited_download BASE_URL FILE_NAME FOLDER LIMIT_MIB SECONDS NEW_LIMIT_MIB SECONDS\n");
        return 2;
    }
    const double firstLimit = std::atof(argv[4]), firstSeconds = std::atof(argv[5]);
    const double secondLimit = std::atof(argv[6]), secondSeconds = std::atof(argv[7]);
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetMBPerSecond(firstLimit);
    DownloadSettings settings = DownloadSettings::FromEnvironment();
    settings.Limit = limit;
    FileDownloadJob job(argv[2], argv[1], argv[3], settings);
    UiTickProbe probe;
    QElapsedTimer clock;
    std::vector<Sample> samples;
    double transferStart = -1;
    double changedAt = -1;
    QObject::connect(&job, &FileDownloadJob::progressChanged, [&](const JobProgress &p) {
        const double now = double(clock.nsecsElapsed()) / 1e9;
        if (transferStart < 0 && p.Done > 0) {
            transferStart = now;
            QTimer::singleShot(int(firstSeconds * 1000), &job, [&] {
                limit->SetMBPerSecond(secondLimit);
                changedAt = double(clock.nsecsElapsed()) / 1e9;
                QTimer::singleShot(int(secondSeconds * 1000), &job, [&] { job.cancel(); });
            });
        }
        samples.push_back({now, p.Done});
    });
    int status = 1;
    QObject::connect(&job, &FileDownloadJob::finished, [&](JobEnd end, const QString &message) {
        if (changedAt < 0) {
            std::fprintf(stderr, "the download ended before the limit changed: %s\n", qPrintable(message));
            app.quit();
            return;
        }
        (void)end;
        const double from = transferStart + 1, to = changedAt;
        const double measured = RateMiB(samples, from, to);
        std::printf("limited: %.1f MiB/s over %.1f s against a limit of %.1f MiB/s (%+.2f %%)\n", measured,
                    to - from, firstLimit, (measured / firstLimit - 1) * 100);
        // The first second-long window after the change that keeps to the new limit, and every
        // window after it too.
        double tookEffect = -1;
        const double last = samples.back().Seconds;
        for (double t = changedAt; t + 1 <= last; t += 0.05) {
            bool holds = true;
            for (double u = t; u + 1 <= last && holds; u += 0.25)
                holds = std::abs(RateMiB(samples, u, u + 1) / secondLimit - 1) <= 0.05;
            if (holds) {
                tookEffect = t - changedAt;
                break;
            }
        }
        const double after = RateMiB(samples, changedAt + 2, last);
        std::printf("changed: to %.1f MiB/s; kept to it (each 1 s window within 5 %%) from %.2f s after the change; "
                    "%.2f MiB/s from 2 s after it to the end (%.1f s)\n",
                    secondLimit, tookEffect, after, last - changedAt - 2);
        std::printf("longest_ui_gap_ms=%lld peak_rss_mib=%.1f\n", static_cast<long long>(probe.LongestGapMs()),
                    PeakResidentMiB());
        status = tookEffect >= 0 ? 0 : 1;
        app.quit();
    });
    clock.start();
    job.start();
    app.exec();
    return status;
}
