// A game installed before manifests, verified against its archive on the scripted HTTPS peer:
// the manifest is made from the archive's central directory fetched by range (never the whole
// archive), written with the size query's validators, and the damage is found; a server that
// refuses ranges, a reply that lies, an archive that is not this game's or not an archive at
// all fail with their reason and leave no manifest and the game as it was.
#include "library/GameRecord.h"
#include "library/RepairJob.h"
#include "library/VerifyJob.h"
#include "tests/library/InstalledGameFixture.h"
#include "tests/support/ScriptedHttpsPeer.h"
#include "tests/support/StartAndWait.h"

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

const QByteArray Path = "/files/Game.zip";
const ScriptedReply::Headers Tagged = {{"ETag", "\"v1\""}};

std::vector<ZipEntrySpec> Entries(int parts = 12, int nameLength = 0)
{
    std::vector<ZipEntrySpec> entries = {{"Game.exe", ZipFixture::Text(200000, 'g'), 0100755, false},
                                         {"data/", {}, std::nullopt, false}};
    for (int i = 0; i < parts; ++i)
        entries.push_back({"data/" + std::string(std::size_t(nameLength), 'n') + "part" + std::to_string(i) + ".dat",
                           ZipFixture::Text(3000 + i * 10, char('a' + i % 26)), std::nullopt, i % 3 == 0});
    return entries;
}

QByteArray ArchiveOf(const std::vector<ZipEntrySpec> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("other.zip");
    ZipFixture::Write(path, entries);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::map<std::string, QByteArray> Contents(const InstalledGame &game)
{
    std::map<std::string, QByteArray> files;
    for (const std::string &file : game.FilesOnDisk())
        files[file] = game.Read(file);
    return files;
}

// The game as an older launcher left it: its files, no record.
struct OldInstall {
    ScriptedHttpsPeer Peer;
    InstalledGame Game;

    explicit OldInstall(std::vector<ZipEntrySpec> entries = Entries()) : Game(std::move(entries))
    {
        EXPECT_TRUE(Peer.isListening());
        EXPECT_TRUE(GameRecord::ForgetManifest(Game.Folder));
        Game.Write("saves/slot1.sav", "player's save");
    }

    ArchiveSource Source() const
    {
        ArchiveSource source{Peer.origin() + "/files/", "Game.zip", "1.0", {}};
        source.Settings.ExtraCaFile = Peer.authorityFile();
        return source;
    }

    struct Verified {
        std::optional<JobEnd> End;
        int Endings = 0;
        std::vector<VerifyState> States;
    };
    Verified Verify(VerifyJob &job, const std::function<void(VerifyJob &)> &onState = {})
    {
        Verified seen;
        QObject::connect(&job, &BackgroundJob::stateChanged, [&] {
            seen.States.push_back(job.State());
            if (onState)
                onState(job);
        });
        StartAndWait(job, &BackgroundJob::finished, [&](JobEnd end, const QString &) {
            seen.End = end;
            ++seen.Endings;
        });
        return seen;
    }

    // Every request for the archive asked for a range, or was the size query.
    void ExpectNoWholeDownload() const
    {
        for (const RecordedRequest &request : Peer.requests())
            EXPECT_TRUE(request.method == "HEAD" || !request.header("range").isEmpty()) << request.method.toStdString();
    }
};

bool NoManifest(const InstalledGame &game)
{
    const auto loaded = GameRecord::LoadManifest(game.Folder);
    const auto *failure = std::get_if<GameRecord::ManifestLoadFailure>(&loaded);
    return failure && failure->Fault == GameRecord::LoadFault::Missing;
}

} // namespace

TEST(ManifestFetch, TheFirstVerifyMakesTheManifestFromTheArchivesDirectoryAndFindsTheDamage)
{
    OldInstall old;
    InstalledGame &game = old.Game;
    const std::map<std::string, QByteArray> intact = Contents(game);
    old.Peer.setReply(Path, ScriptedReply::ServedFile(game.ArchiveBytes(), Tagged));
    QByteArray exe = game.Read("Game.exe");
    exe[1000] = char(exe[1000] ^ 1);
    game.Write("Game.exe", exe);
    fs::resize_file(game.File("data/part4.dat"), 7);
    fs::remove(game.File("data/part9.dat"));

    VerifyJob job(game.Folder);
    job.setArchiveSource(old.Source());
    const auto seen = old.Verify(job);
    ASSERT_EQ(seen.End, JobEnd::Succeeded);
    EXPECT_EQ(seen.Endings, 1);
    const std::vector<VerifyState> states = {VerifyState::Checking, VerifyState::FetchingManifest,
                                             VerifyState::Checking, VerifyState::Done};
    EXPECT_EQ(seen.States, states);
    EXPECT_TRUE(job.MadeManifest());
    std::map<std::string, FileDamage> damaged;
    for (const DamagedFile &file : job.Result().Damaged)
        damaged[file.Path] = file.Damage;
    const std::map<std::string, FileDamage> expected = {{"Game.exe", FileDamage::ContentDiffers},
                                                        {"data/part4.dat", FileDamage::SizeDiffers},
                                                        {"data/part9.dat", FileDamage::Missing}};
    EXPECT_EQ(damaged, expected);
    EXPECT_EQ(job.Result().Files, int(game.Manifest.Files.size()));

    // The record now holds the archive's manifest with the validators the server gave.
    GameManifest wanted = game.Manifest;
    wanted.Archives[0].Validators = {game.ArchiveBytes().size(), "\"v1\"", ""};
    const auto saved = GameRecord::LoadManifest(game.Folder);
    ASSERT_TRUE(std::holds_alternative<GameManifest>(saved));
    EXPECT_EQ(std::get<GameManifest>(saved), wanted);
    EXPECT_EQ(job.Manifest(), wanted);
    old.ExpectNoWholeDownload();

    // It is a manifest a repair can use: the game ends as the archive has it.
    std::vector<std::string> paths;
    for (const auto &[path, damage] : damaged)
        paths.push_back(path);
    RepairJob repair(game.Folder, job.Manifest(), paths, old.Source().BaseUrl, old.Source().Settings);
    std::optional<JobEnd> repaired;
    StartAndWait(repair, &BackgroundJob::finished, [&](JobEnd end, const QString &) { repaired = end; });
    EXPECT_EQ(repaired, JobEnd::Succeeded);
    EXPECT_EQ(Contents(game), intact);

    // The next verify reads the record and fetches nothing.
    const qsizetype requests = old.Peer.requests().size();
    VerifyJob again(game.Folder);
    again.setArchiveSource(old.Source());
    EXPECT_EQ(old.Verify(again).End, JobEnd::Succeeded);
    EXPECT_FALSE(again.MadeManifest());
    EXPECT_TRUE(again.Result().Damaged.empty());
    EXPECT_EQ(old.Peer.requests().size(), requests);
}

// A directory longer than the last bytes fetched first: its start is fetched in a second
// range, which must be of the same archive.
TEST(ManifestFetch, ALongDirectoryIsFetchedFromItsStartOfTheSameArchive)
{
    OldInstall old(Entries(700, 120));
    const QByteArray archive = old.Game.ArchiveBytes();
    old.Peer.setReply(Path, ScriptedReply::ServedFile(archive, Tagged));
    VerifyJob job(old.Game.Folder);
    job.setArchiveSource(old.Source());
    ASSERT_EQ(old.Verify(job).End, JobEnd::Succeeded);
    EXPECT_TRUE(job.Result().Damaged.empty());
    EXPECT_EQ(job.Manifest().Files.size(), old.Game.Manifest.Files.size());
    int ranges = 0;
    for (const RecordedRequest &request : old.Peer.requests())
        ranges += !request.header("range").isEmpty();
    EXPECT_EQ(ranges, 2);
    old.ExpectNoWholeDownload();

    // The archive replaced between the two fetches: nothing is made of the two.
    OldInstall changed(Entries(700, 120));
    changed.Peer.queueReply(Path, ScriptedReply::ServedFile(changed.Game.ArchiveBytes(), Tagged));
    changed.Peer.queueReply(Path, ScriptedReply::ServedFile(changed.Game.ArchiveBytes(), Tagged));
    changed.Peer.setReply(Path, ScriptedReply::ServedFile(changed.Game.ArchiveBytes(), {{"ETag", "\"v2\""}}));
    VerifyJob refused(changed.Game.Folder);
    refused.setArchiveSource(changed.Source());
    ASSERT_EQ(changed.Verify(refused).End, JobEnd::Failed);
    ASSERT_TRUE(refused.FetchFailure());
    EXPECT_EQ(refused.FetchFailure()->Fault, ManifestFetchFault::ArchiveChanged);
    EXPECT_TRUE(NoManifest(changed.Game));
}

TEST(ManifestFetch, NoManifestIsMadeFromWhatCannotBeTheGamesArchive)
{
    struct Case {
        const char *what;
        std::function<void(OldInstall &)> serve;
        ManifestFetchFault fault;
    };
    const auto tail = [](const QByteArray &archive) { return std::max<qsizetype>(archive.size() - 66 * 1024, 0); };
    const Case cases[] = {
        {"a server without ranges",
         [](OldInstall &old) { old.Peer.setReply(Path, ScriptedReply::File(old.Game.ArchiveBytes(), Tagged)); },
         ManifestFetchFault::FetchFailed},
        {"no validator to record",
         [](OldInstall &old) { old.Peer.setReply(Path, ScriptedReply::ServedFile(old.Game.ArchiveBytes(), {})); },
         ManifestFetchFault::FetchFailed},
        {"a range reply naming another range",
         [&](OldInstall &old) {
             const QByteArray archive = old.Game.ArchiveBytes();
             old.Peer.queueReply(Path, ScriptedReply::ServedFile(archive, Tagged));
             old.Peer.setReply(Path, ScriptedReply::Range(archive, tail(archive),
                                                          "bytes 0-65535/" + QByteArray::number(archive.size()), Tagged));
         },
         ManifestFetchFault::FetchFailed},
        {"the whole file sent for a range",
         [](OldInstall &old) {
             old.Peer.queueReply(Path, ScriptedReply::ServedFile(old.Game.ArchiveBytes(), Tagged));
             old.Peer.setReply(Path, ScriptedReply::File(old.Game.ArchiveBytes(), Tagged));
         },
         ManifestFetchFault::FetchFailed},
        {"a range reply of other bytes",
         [&](OldInstall &old) {
             const QByteArray archive = old.Game.ArchiveBytes();
             const QByteArray other = ZipFixture::Text(int(archive.size()), 'q');
             old.Peer.queueReply(Path, ScriptedReply::ServedFile(archive, Tagged));
             old.Peer.setReply(Path, ScriptedReply::Range(other, tail(other),
                                                          "bytes " + QByteArray::number(tail(other)) + "-"
                                                              + QByteArray::number(other.size() - 1) + "/"
                                                              + QByteArray::number(other.size()),
                                                          Tagged));
         },
         ManifestFetchFault::NotAnArchive},
        {"a 404", [](OldInstall &old) { old.Peer.setReply(Path, ScriptedReply::Text("gone", 404)); },
         ManifestFetchFault::FetchFailed},
        {"another game's archive",
         [](OldInstall &old) {
             old.Peer.setReply(Path, ScriptedReply::ServedFile(ArchiveOf({{"Other.exe", "other", std::nullopt, false},
                                                                          {"data/part1.dat", "x", std::nullopt, false}}),
                                                               Tagged));
         },
         ManifestFetchFault::NotThisGame},
        {"an archive an install refuses",
         [](OldInstall &old) {
             std::vector<ZipEntrySpec> entries = Entries();
             entries.push_back({"../outside.txt", "escape", std::nullopt, false});
             old.Peer.setReply(Path, ScriptedReply::ServedFile(ArchiveOf(entries), Tagged));
         },
         ManifestFetchFault::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OldInstall old;
        const std::map<std::string, QByteArray> before = Contents(old.Game);
        c.serve(old);
        VerifyJob job(old.Game.Folder);
        job.setArchiveSource(old.Source());
        const auto seen = old.Verify(job);
        EXPECT_EQ(seen.End, JobEnd::Failed);
        EXPECT_EQ(seen.Endings, 1);
        EXPECT_EQ(job.State(), VerifyState::Failed);
        ASSERT_TRUE(job.FetchFailure());
        EXPECT_EQ(job.FetchFailure()->Fault, c.fault) << job.FetchFailure()->Detail.toStdString();
        // A refused directory says why as an install would.
        const std::optional<ExtractionFailure> &refusal = job.FetchFailure()->Refusal;
        EXPECT_EQ(refusal.has_value(), c.fault == ManifestFetchFault::Refused);
        if (refusal) {
            EXPECT_EQ(refusal->Fault, ExtractionFault::EntryRefused);
            EXPECT_EQ(refusal->Refusal, EntryRefusal::BadName);
            EXPECT_EQ(refusal->Name, EntryNameFault::BadComponent);
            EXPECT_EQ(refusal->Entry, "../outside.txt");
        }
        EXPECT_FALSE(job.Failure());
        EXPECT_TRUE(NoManifest(old.Game));
        EXPECT_EQ(Contents(old.Game), before);
        EXPECT_FALSE(fs::exists(GameRecord::Folder(old.Game.Folder) / "manifest"));
    }
}

// The archive on the service is a little unlike the files on disk (a file it has that the
// game lacks, a file of another size): the manifest is the archive's, the differences damage.
TEST(ManifestFetch, AnArchiveUnlikeTheFilesOnDiskShowsTheDifferencesAsDamage)
{
    OldInstall old;
    std::vector<ZipEntrySpec> served = old.Game.Entries;
    served.push_back({"data/added.dat", "only in the archive", std::nullopt, false});
    served[3].Data += "longer";
    old.Peer.setReply(Path, ScriptedReply::ServedFile(ArchiveOf(served), Tagged));
    VerifyJob job(old.Game.Folder);
    job.setArchiveSource(old.Source());
    ASSERT_EQ(old.Verify(job).End, JobEnd::Succeeded);
    ASSERT_EQ(job.Result().Damaged.size(), 2u);
    EXPECT_EQ(job.Result().Damaged[0].Path, served[3].Name);
    EXPECT_EQ(job.Result().Damaged[0].Damage, FileDamage::SizeDiffers);
    EXPECT_EQ(job.Result().Damaged[1].Path, "data/added.dat");
    EXPECT_EQ(job.Result().Damaged[1].Damage, FileDamage::Missing);
}

TEST(ManifestFetch, CancelWhileTheArchivesEndIsFetchedLeavesNoManifest)
{
    OldInstall old;
    old.Peer.setReply(Path, ScriptedReply::NoReply());
    VerifyJob job(old.Game.Folder);
    job.setArchiveSource(old.Source());
    const auto seen = old.Verify(job, [](VerifyJob &running) {
        if (running.State() == VerifyState::FetchingManifest)
            running.cancel();
    });
    EXPECT_EQ(seen.End, JobEnd::Cancelled);
    EXPECT_EQ(seen.Endings, 1);
    EXPECT_TRUE(NoManifest(old.Game));
}
