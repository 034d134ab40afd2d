// VerifyJob: each kind of damage is found and named, links are never followed, files the
// manifest does not hold are never reported, progress reaches the total, cancel stops it.
#include "library/VerifyJob.h"
#include "library/GameRecord.h"
#include "tests/library/InstalledGameFixture.h"
#include "tests/support/StartAndWait.h"

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Verified {
    std::optional<JobEnd> End;
    int FinishedSignals = 0;
    QString Message;
    VerifyResult Result;
    std::vector<JobProgress> Reports;
};

Verified Verify(VerifyJob &job, const std::function<void(VerifyJob &)> &onProgress = {})
{
    Verified seen;
    QObject::connect(&job, &BackgroundJob::progressChanged, [&](const JobProgress &progress) {
        seen.Reports.push_back(progress);
        if (onProgress)
            onProgress(job);
    });
    StartAndWait(job, &BackgroundJob::finished, [&](JobEnd end, const QString &message) {
        seen.End = end;
        seen.Message = message;
        ++seen.FinishedSignals;
    });
    seen.Result = job.Result();
    return seen;
}

std::vector<ZipEntrySpec> Entries()
{
    return {{"Game.exe", ZipFixture::Text(3000, 'g'), 0100755, false},
            {"data/level.dat", ZipFixture::Text(20000, 'l'), std::nullopt, false},
            {"data/sub/small.txt", "small", std::nullopt, true},
            {"empty.txt", "", std::nullopt, false}};
}

struct DamageCase {
    const char *Case;
    std::function<void(InstalledGame &, const QTemporaryDir &outside)> Damage;
    std::string Path;
    FileDamage Found;
};

} // namespace

TEST(VerifyJob, FindsEachKindOfDamageAndFollowsNoLink)
{
    const std::vector<DamageCase> cases = {
        {"a flipped byte", [](InstalledGame &g, auto &) {
             QByteArray bytes = g.Read("data/level.dat");
             bytes[12345] = char(bytes[12345] ^ 0x01);
             g.Write("data/level.dat", bytes);
         }, "data/level.dat", FileDamage::ContentDiffers},
        {"truncated", [](InstalledGame &g, auto &) { fs::resize_file(g.File("Game.exe"), 100); }, "Game.exe",
         FileDamage::SizeDiffers},
        {"longer", [](InstalledGame &g, auto &) { g.Write("empty.txt", "x"); }, "empty.txt", FileDamage::SizeDiffers},
        {"missing", [](InstalledGame &g, auto &) { fs::remove(g.File("data/sub/small.txt")); }, "data/sub/small.txt",
         FileDamage::Missing},
        {"a file where its folder belongs", [](InstalledGame &g, auto &) {
             fs::remove_all(g.File("data/sub"));
             g.Write("data/sub", "a file");
         }, "data/sub/small.txt", FileDamage::Missing},
        {"a folder where the file belongs", [](InstalledGame &g, auto &) {
             fs::remove(g.File("Game.exe"));
             fs::create_directory(g.File("Game.exe"));
         }, "Game.exe", FileDamage::NotAFile},
        {"a link to an intact copy", [](InstalledGame &g, const QTemporaryDir &outside) {
             const fs::path copy = outside.filePath("copy").toStdString();
             fs::copy_file(g.File("Game.exe"), copy);
             fs::remove(g.File("Game.exe"));
             fs::create_symlink(copy, g.File("Game.exe"));
         }, "Game.exe", FileDamage::NotAFile},
        {"a link in place of its folder", [](InstalledGame &g, const QTemporaryDir &outside) {
             const fs::path copy = outside.filePath("sub").toStdString();
             fs::copy(g.File("data/sub"), copy, fs::copy_options::recursive);
             fs::remove_all(g.File("data/sub"));
             fs::create_directory_symlink(copy, g.File("data/sub"));
         }, "data/sub/small.txt", FileDamage::NotAFile},
        {"a FIFO where the file belongs", [](InstalledGame &g, auto &) {
             fs::remove(g.File("data/sub/small.txt"));
             ASSERT_EQ(::mkfifo(g.File("data/sub/small.txt").c_str(), 0644), 0);
         }, "data/sub/small.txt", FileDamage::NotAFile},
    };
    for (const DamageCase &c : cases) {
        InstalledGame game(Entries());
        QTemporaryDir outside;
        c.Damage(game, outside);
        VerifyJob job(game.Folder);
        job.setWorkerCount(2);
        const Verified seen = Verify(job);
        ASSERT_EQ(seen.End, JobEnd::Succeeded) << c.Case;
        EXPECT_EQ(seen.FinishedSignals, 1) << c.Case;
        EXPECT_EQ(seen.Result.Files, 4) << c.Case;
        ASSERT_EQ(seen.Result.Damaged.size(), 1u) << c.Case;
        EXPECT_EQ(seen.Result.Damaged[0].Path, c.Path) << c.Case;
        EXPECT_EQ(int(seen.Result.Damaged[0].Damage), int(c.Found)) << c.Case;
        const auto entry = std::find_if(game.Manifest.Files.begin(), game.Manifest.Files.end(),
                                        [&](const ManifestFile &f) { return f.Path == c.Path; });
        EXPECT_EQ(seen.Result.RepairBytes, entry->CompressedSize) << c.Case;
        EXPECT_EQ(seen.Result.Damaged[0].FetchBytes, entry->CompressedSize) << c.Case;
    }
}

TEST(VerifyJob, AnIntactGameWithThePlayersFilesIsIntactAndProgressReachesTheTotal)
{
    InstalledGame game(Entries());
    // The player's files are never reported nor opened: a FIFO would hang an open without
    // O_NONBLOCK, a file without read permission would fail it (as another user).
    game.Write("saves/slot1.sav", "progress");
    game.Write("data/settings.ini", "volume=3");
    ASSERT_EQ(::mkfifo(game.File("data/pipe").c_str(), 0644), 0);
    VerifyJob job(game.Folder);
    const Verified seen = Verify(job);
    ASSERT_EQ(seen.End, JobEnd::Succeeded);
    EXPECT_EQ(seen.Message, QString());
    EXPECT_EQ(seen.Result.Files, 4);
    EXPECT_EQ(seen.Result.Bytes, 23005);
    EXPECT_TRUE(seen.Result.Damaged.empty());
    EXPECT_EQ(seen.Result.RepairBytes, 0);
    ASSERT_FALSE(seen.Reports.empty());
    for (std::size_t i = 1; i < seen.Reports.size(); ++i)
        EXPECT_GE(seen.Reports[i].Done, seen.Reports[i - 1].Done);
    EXPECT_EQ(seen.Reports.back().Done, 23005);
    EXPECT_EQ(seen.Reports.back().Total, 23005);
    EXPECT_EQ(job.State(), VerifyState::Done);
}

TEST(VerifyJob, EveryFileOfAGoneFolderIsMissing)
{
    InstalledGame game(Entries());
    const GameManifest manifest = game.Manifest;
    fs::remove_all(game.Folder);
    VerifyJob job(game.Folder, manifest);
    const Verified seen = Verify(job);
    ASSERT_EQ(seen.End, JobEnd::Succeeded);
    ASSERT_EQ(seen.Result.Damaged.size(), 4u);
    for (const DamagedFile &file : seen.Result.Damaged)
        EXPECT_EQ(file.Damage, FileDamage::Missing) << file.Path;
}

TEST(VerifyJob, FailsWithTheReasonWhenNoManifestCanBeRead)
{
    InstalledGame game(Entries());
    ASSERT_TRUE(GameRecord::ForgetManifest(game.Folder));
    VerifyJob missing(game.Folder);
    EXPECT_EQ(Verify(missing).End, JobEnd::Failed);
    ASSERT_TRUE(missing.Failure());
    EXPECT_EQ(missing.Failure()->Fault, GameRecord::LoadFault::Missing);
    EXPECT_EQ(missing.State(), VerifyState::Failed);

    GameRecord::WriteRecordFile(game.Folder, GameRecord::ManifestFile(game.Folder), "quorvel-manifest\t1\nend\t3\n");
    VerifyJob refused(game.Folder);
    const Verified seen = Verify(refused);
    EXPECT_EQ(seen.End, JobEnd::Failed);
    EXPECT_EQ(seen.Message, QString()); // the reason is data, the window says it
    ASSERT_TRUE(refused.Failure());
    EXPECT_EQ(refused.Failure()->Fault, GameRecord::LoadFault::Refused);
    EXPECT_EQ(refused.Failure()->Refusal.Fault, ManifestFault::Truncated);
}

TEST(VerifyJob, CancelStopsTheReads)
{
    // Enough bytes that the first progress report comes long before the end.
    std::vector<ZipEntrySpec> entries;
    for (int i = 0; i < 64; ++i)
        entries.push_back({"big" + std::to_string(i), QByteArray(4 << 20, char('a' + i % 26)), std::nullopt, false});
    InstalledGame game(entries);
    VerifyJob job(game.Folder);
    job.setWorkerCount(1);
    bool cancelled = false;
    const Verified seen = Verify(job, [&](VerifyJob &running) {
        if (!cancelled && running.Progress().Total > 0) {
            cancelled = true;
            running.cancel();
        }
    });
    EXPECT_EQ(seen.End, JobEnd::Cancelled);
    EXPECT_EQ(seen.FinishedSignals, 1);
    EXPECT_EQ(job.State(), VerifyState::Cancelled);
    EXPECT_TRUE(seen.Result.Damaged.empty());
}
