// How responsive the main window stays while it installs a game: the longest gap between two
// engine ticks during the download and during the extraction, measured in the real window
// (offscreen) with the real download and extraction jobs.
// Usage: bench_window_ticks BASE_URL ARCHIVE_NAME [WORK_DIR]
// (QUORVEL_CA_FILE names the server's authority). Without WORK_DIR the launcher's folders live
// in a temporary folder removed at the end; a WORK_DIR is kept, so that a second start after a
// kill finds what the first left there.
#include "app/EngineLoop.h"
#include "app/MainFrm.h"
#include "library/ui/GameDetailsView.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/UiTickProbe.h"
#include "platform/TlsTrust.h"
#include "platform/ui/FirstPaint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s BASE_URL ARCHIVE_NAME [WORK_DIR]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir temporaryWork;
    const QString work = argc == 4 ? QString::fromLocal8Bit(argv[3]) : temporaryWork.path();
    if (!QDir().mkpath(work) || !QDir::setCurrent(work)) {
        std::fprintf(stderr, "bench_window_ticks: cannot work in %s\n", qPrintable(work));
        return 2;
    }
    const std::int16_t row = 4;
    const GameId game = *GameId::FromRow(row);
    GameEntry entry = GameCatalog()[game];
    entry.ArchiveName = argv[2];
    // The catalog's sizes of the game bound its archive and what that may unpack to: room for
    // any bench archive.
    entry.SizeMB = 100000;
    entry.ArchiveSizeMB = 100000;

    TMainForm form(GameCatalog().WithRow(game, entry));
    form.SetMessageBoxesShown(false);
    form.Details->FreeBytesQuery = [] { return std::int64_t(1) << 50; };
    form.Details->DownloadBaseUrl = QString::fromLocal8Bit(argv[1]);
    form.LoggedIn = true;
    // The TLS trust as the launcher makes it: on a worker once the window is on the screen.
    AfterFirstPaint(&form, [] { TlsTrust::PrepareProgramTrust(); });
    form.show();
    form.OpenGameDetails(row);

    // Gaps between engine ticks, by phase: the download runs until the hand-over (PendingJob 1),
    // the extraction while step 2 runs.
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1, longestDownload = 0, longestExtraction = 0, downloadMs = 0, extractionStart = -1,
           extractionMs = 0, clickedAt = 0, installMs = -1; // install: from the Install click
    QObject::connect(&form.Engine->EngineTimer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const bool downloading = form.Details->JobActive && form.Details->PendingJob() == 0;
        const bool extracting = form.Details->PendingJob() == 1 && form.Details->StepNumber() == 2;
        if (last >= 0 && downloading)
            longestDownload = std::max(longestDownload, now - last);
        if (last >= 0 && extracting)
            longestExtraction = std::max(longestExtraction, now - last);
        if (downloading)
            downloadMs = now;
        if (extracting && extractionStart < 0)
            extractionStart = now;
        if (extracting)
            extractionMs = now - extractionStart;
        last = now;
        if (!form.Details->JobActive && form.Details->PendingJob() == 0 && form.Details->DownloadIdle) { // the job has ended
            installMs = now - clickedAt; // the end of the job is what offers Play
            QCoreApplication::exit(0);   // quit() would ask the window, which refuses to close
        }
    });
    UiTickProbe probe; // a 10 ms timer of its own on the same thread
    clickedAt = clock.elapsed();
    form.Details->BtnInstallClick();
    if (form.Details->JobActive)
        app.exec();

    // The bench archive is a game-like tree without the catalog's program file: the game folder
    // in place is the sign of a successful install.
    const bool installed = QDir(QStringLiteral("Games/TidewaterTales")).exists();
    std::printf("installed=%s install_ms=%lld peak_rss_mib=%.1f download_ms=%lld extraction_ms=%lld "
                "longest_tick_gap_download_ms=%lld longest_tick_gap_extraction_ms=%lld longest_probe_gap_ms=%lld "
                "(engine tick every 15 ms)\n",
                installed ? "yes" : "no", static_cast<long long>(installMs), PeakResidentMiB(),
                static_cast<long long>(downloadMs),
                static_cast<long long>(extractionMs), static_cast<long long>(longestDownload),
                static_cast<long long>(longestExtraction), static_cast<long long>(probe.LongestGapMs()));
    return installed ? 0 : 1;
}
