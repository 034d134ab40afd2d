// The archive plan and the extraction into a scratch folder: whatever the archive, nothing
// is written outside the games folder, no link is left in it, and a success leaves exactly
// the planned files and folders.
#include "FuzzScratch.h"
#include "library/ArchivePlan.h"
#include "library/ExtractionRun.h"

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <variant>

namespace fs = std::filesystem;

namespace {

// Every entry below `root`, links not followed; aborts on a link.
std::size_t CountEntriesWithoutLinks(const fs::path &root)
{
    std::size_t count = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink())
            std::abort();
        ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path scratch = FuzzScratch::Folder().toStdString();
    const QString archive = FuzzScratch::WriteFile(QStringLiteral("game.zip"), data, size);
    const QString games = QDir(FuzzScratch::Folder()).filePath(QStringLiteral("sandbox/Games"));
    FuzzScratch::EmptyFolder(QDir(FuzzScratch::Folder()).filePath(QStringLiteral("sandbox")));

    const auto planned = PlanArchive(archive.toStdString());
    ExtractionRun run;
    run.Archive = archive.toStdString();
    run.GamesFolder = games.toStdString();
    run.FolderName = "Game";
    run.Workers = 2;
    run.MaxUnpackedBytes = std::int64_t(64) << 20; // keeps a run short and the disk unharmed
    run.Report.Phase = [](ExtractionState) {};
    run.Report.Progress = [](std::int64_t, std::int64_t, int, int) {};
    const ExtractionRun::Outcome outcome = run.Execute();

    // Outside the sandbox only the archive itself exists.
    for (const auto &entry : fs::directory_iterator(scratch))
        if (entry.path().filename() != "game.zip" && entry.path().filename() != "sandbox")
            std::abort();
    const fs::path sandbox = scratch / "sandbox";
    const std::size_t written = CountEntriesWithoutLinks(sandbox);
    if (outcome.State != ExtractionState::Succeeded) {
        // A failed run leaves no game folder and no staging folder; Games itself may exist.
        if (written > 1)
            std::abort();
        return 0;
    }
    const auto *plan = std::get_if<ArchivePlan>(&planned);
    if (!plan)
        std::abort();
    // Games, the game folder, its folders and files.
    if (written != 2 + plan->Folders.size() + plan->Files.size())
        std::abort();
    for (const PlannedFile &file : plan->Files) {
        const fs::path path = fs::path(games.toStdString()) / "Game" / file.Name;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(path, error)) || std::int64_t(fs::file_size(path, error)) != file.Size)
            std::abort();
    }
    return 0;
}
