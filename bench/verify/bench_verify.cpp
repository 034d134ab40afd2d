// The verify of an installed game, as the launcher runs it, for bench/verify/run.sh:
//   bench_verify record ARCHIVE GAME_FOLDER   writes the manifest of the archive, as an install does
//   bench_verify check GAME_FOLDER [WORKERS]  verifies and prints its figures (seconds, files,
//                                             damaged, longest gap between UI-thread ticks)
//   bench_verify evict GAME_FOLDER            drops the page cache of the game's files (without
//                                             root, where /proc/sys/vm/drop_caches is refused)
#include "bench/support/UiTickProbe.h"
#include "library/ArchivePlan.h"
#include "library/GameRecord.h"
#include "library/PlacedManifest.h"
#include "library/VerifyJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

int Record(const char *archive, const char *folder)
{
    auto planned = PlanArchive(archive);
    if (auto *why = std::get_if<ExtractionFailure>(&planned)) {
        std::fprintf(stderr, "the archive was refused (fault %d, entry \"%s\")\n", int(why->Fault), why->Entry.c_str());
        return 1;
    }
    const ManifestArchive source{std::filesystem::path(archive).filename().string(), "bench", {}};
    return RecordPlacedManifest(folder, std::get<ArchivePlan>(planned), source, false) ? 0 : 1;
}

int Evict(const char *folder)
{
    auto loaded = GameRecord::LoadManifest(folder);
    if (!std::holds_alternative<GameManifest>(loaded))
        return 1;
    for (const ManifestFile &file : std::get<GameManifest>(loaded).Files) {
        const int fd = ::open((std::filesystem::path(folder) / file.Path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 1;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 4 && !std::strcmp(argv[1], "record"))
        return Record(argv[2], argv[3]);
    if (argc >= 3 && !std::strcmp(argv[1], "evict"))
        return Evict(argv[2]);
    if (argc < 3 || std::strcmp(argv[1], "check")) {
        std::fprintf(stderr, "usage: bench_verify record ARCHIVE GAME_FOLDER | check GAME_FOLDER [WORKERS] | evict GAME_FOLDER\n");
        return 2;
    }
    VerifyJob job(argv[2]);
    if (argc > 3)
        job.setWorkerCount(std::atoi(argv[3]));
    UiTickProbe probe;
    QElapsedTimer clock;
    int status = 1;
    QObject::connect(&job, &VerifyJob::finished, [&](JobEnd end, const QString &) {
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (end == JobEnd::Succeeded) {
            std::printf("seconds=%.3f files=%d bytes=%lld damaged=%zu longest_ui_gap_ms=%lld\n", seconds,
                        job.Result().Files, static_cast<long long>(job.Result().Bytes), job.Result().Damaged.size(),
                        static_cast<long long>(probe.LongestGapMs()));
            status = job.Result().Damaged.empty() ? 0 : 3;
        } else {
            std::fprintf(stderr, "verify did not succeed\n");
        }
        app.quit();
    });
    clock.start();
    job.start();
    app.exec();
    return status;
}
