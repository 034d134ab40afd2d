// RepairJob against the scripted HTTPS peer serving the game's archive with ranges: only the
// damaged entries are fetched and the game ends byte for byte the archive's; a changed archive,
// a lying reply, an entry that fails its CRC or a cancel leave the game exactly as it was.
#include "library/EntryRangeFetch.h"
#include "library/RepairJob.h"
#include "library/VerifyJob.h"
#include "tests/library/InstalledGameFixture.h"
#include "tests/support/ScriptedHttpsPeer.h"
#include "tests/support/StartAndWait.h"

#include <QDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

const QByteArray Path = "/files/Game.zip";
const ScriptedReply::Headers Tagged = {{"ETag", "\"v1\""}};

std::vector<ZipEntrySpec> Entries()
{
    std::vector<ZipEntrySpec> entries = {{"Game.exe", ZipFixture::Text(300000, 'g'), 0100755, false},
                                         {"data/", {}, std::nullopt, false}};
    for (int i = 0; i < 40; ++i)
        entries.push_back({"data/part" + std::to_string(i) + ".dat", ZipFixture::Text(20000 + i * 100, char('a' + i % 26)),
                           std::nullopt, i % 3 == 0});
    entries.push_back({"data/empty.txt", "", std::nullopt, false});
    return entries;
}

// Every file below the game folder (the player's and the record included) with its bytes.
std::map<std::string, QByteArray> Snapshot(const InstalledGame &game)
{
    std::map<std::string, QByteArray> files;
    for (fs::recursive_directory_iterator it(game.Folder), end; it != end; ++it)
        if (it->is_symlink())
            files[it->path().lexically_relative(game.Folder).string()] = "<link>";
        else if (it->is_regular_file())
            files[it->path().lexically_relative(game.Folder).string()] = game.Read(it->path().lexically_relative(game.Folder).string());
        else if (it->is_directory())
            files[it->path().lexically_relative(game.Folder).string()] = "<folder>";
    return files;
}

class RepairTest : public ::testing::Test {
protected:
    ScriptedHttpsPeer Peer;
    InstalledGame Game{Entries(), PartValidators{-1, "\"v1\"", ""}};

    void SetUp() override
    {
        ASSERT_TRUE(Peer.isListening());
        Game.Write("saves/slot1.sav", "player's save");
        Peer.setReply(Path, ScriptedReply::ServedFile(Game.ArchiveBytes(), Tagged));
    }

    void Damage()
    {
        QByteArray bytes = Game.Read("Game.exe");
        bytes[150000] = char(bytes[150000] ^ 0x20);
        Game.Write("Game.exe", bytes);
        fs::resize_file(Game.File("data/part7.dat"), 10);
        fs::remove(Game.File("data/part30.dat"));
    }

    VerifyResult Verify()
    {
        VerifyJob job(Game.Folder);
        StartAndWait(job, &BackgroundJob::finished, [](JobEnd, const QString &) {});
        return job.Result();
    }

    std::vector<std::string> DamagedPaths()
    {
        std::vector<std::string> paths;
        for (const DamagedFile &file : Verify().Damaged)
            paths.push_back(file.Path);
        return paths;
    }

    std::optional<JobEnd> Repair(RepairJob &job, const std::function<void(RepairJob &)> &onState = {})
    {
        std::optional<JobEnd> ended;
        int endings = 0;
        if (onState)
            QObject::connect(&job, &BackgroundJob::stateChanged, [&] { onState(job); });
        StartAndWait(job, &BackgroundJob::finished, [&](JobEnd end, const QString &message) {
            ended = end;
            ++endings;
            EXPECT_EQ(message, QString()); // reasons are data
        });
        EXPECT_EQ(endings, 1);
        return ended;
    }

    std::unique_ptr<RepairJob> MakeRepair(std::vector<std::string> paths)
    {
        DownloadSettings settings;
        settings.ExtraCaFile = Peer.authorityFile();
        return std::make_unique<RepairJob>(Game.Folder, Game.Manifest, std::move(paths), Peer.origin() + "/files/",
                                           settings);
    }

    void ExpectNoStagingLeft()
    {
        for (const auto &entry : fs::directory_iterator(Game.Games))
            EXPECT_EQ(entry.path().filename(), "Game") << entry.path();
    }
};

std::int64_t CompressedOf(const GameManifest &manifest, const std::vector<std::string> &paths)
{
    std::int64_t bytes = 0;
    for (const ManifestFile &file : manifest.Files)
        if (std::find(paths.begin(), paths.end(), file.Path) != paths.end())
            bytes += file.CompressedSize;
    return bytes;
}

} // namespace

TEST_F(RepairTest, FetchesOnlyTheDamagedEntriesAndLeavesTheGameAsTheArchiveHasIt)
{
    const std::map<std::string, QByteArray> intact = Snapshot(Game);
    Damage();
    const std::vector<std::string> damaged = DamagedPaths();
    ASSERT_EQ(damaged.size(), 3u);
    auto job = MakeRepair(damaged);
    EXPECT_GE(job->PlannedBytes(), CompressedOf(Game.Manifest, damaged));
    EXPECT_LE(job->PlannedBytes(), CompressedOf(Game.Manifest, damaged) + 3 * 200);
    Peer.clearRequests();
    std::vector<RepairState> states;
    ASSERT_EQ(Repair(*job, [&](RepairJob &j) { states.push_back(j.State()); }), JobEnd::Succeeded);
    EXPECT_EQ(states, (std::vector<RepairState>{RepairState::Checking, RepairState::Fetching, RepairState::Placing,
                                                RepairState::Verifying, RepairState::Done}));
    EXPECT_EQ(job->Result().Files, 3);
    EXPECT_EQ(job->Result().FetchedBytes, Peer.bodyBytesSent(Path));
    EXPECT_EQ(Peer.bodyBytesSent(Path), job->PlannedBytes());
    EXPECT_EQ(job->Progress().Done, job->PlannedBytes());
    // One HEAD, then one range per damaged entry (they lie far apart), each with If-Range.
    const QList<RecordedRequest> requests = Peer.requestsTo(Path);
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].method, "HEAD");
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(requests[i].header("range").startsWith("bytes=")) << i;
        EXPECT_EQ(requests[i].header("if-range"), "\"v1\"");
    }
    EXPECT_EQ(Snapshot(Game), intact);
    EXPECT_EQ(fs::status(Game.File("Game.exe")).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_TRUE(Verify().Damaged.empty());
    ExpectNoStagingLeft();
}

TEST_F(RepairTest, NearbyEntriesComeInOneRangeAndAFolderOrLinkInAFilesPlaceIsReplaced)
{
    const std::map<std::string, QByteArray> intact = Snapshot(Game);
    QTemporaryDir outside;
    fs::remove(Game.File("data/part3.dat"));
    fs::create_directory(Game.File("data/part3.dat"));
    fs::remove(Game.File("data/part4.dat"));
    fs::create_symlink(outside.filePath("target").toStdString(), Game.File("data/part4.dat"));
    fs::remove(Game.File("data/part5.dat"));
    const std::vector<std::string> damaged = DamagedPaths();
    ASSERT_EQ(damaged.size(), 3u);
    ASSERT_EQ(PlanEntryRanges(Game.Manifest, {5, 6, 7}).size(), 1u); // part3..part5, side by side
    auto job = MakeRepair(damaged);
    Peer.clearRequests();
    ASSERT_EQ(Repair(*job), JobEnd::Succeeded);
    EXPECT_EQ(Peer.requestsTo(Path).size(), 2);
    EXPECT_EQ(Snapshot(Game), intact);
    EXPECT_FALSE(fs::exists(outside.filePath("target").toStdString())); // nothing written through the link
}

TEST_F(RepairTest, AChangedArchiveIsNeverSplicedIn)
{
    Damage();
    const std::map<std::string, QByteArray> before = Snapshot(Game);
    struct Changed {
        const char *Case;
        ScriptedReply::Headers Headers;
        QByteArray Content;
        RepairFault Fault;
    };
    const std::vector<Changed> cases = {
        {"another ETag", {{"ETag", "\"v2\""}}, Game.ArchiveBytes(), RepairFault::ArchiveChanged},
        {"another length", Tagged, Game.ArchiveBytes() + "x", RepairFault::ArchiveChanged},
        {"no ETag at all", {{"Last-Modified", "Mon, 04 Jan 2027 10:00:00 GMT"}}, Game.ArchiveBytes(),
         RepairFault::ArchiveChanged},
    };
    for (const Changed &c : cases) {
        Peer.setReply(Path, ScriptedReply::ServedFile(c.Content, c.Headers));
        Peer.clearRequests();
        auto job = MakeRepair(DamagedPaths());
        Peer.clearRequests();
        EXPECT_EQ(Repair(*job), JobEnd::Failed) << c.Case;
        ASSERT_TRUE(job->Failure()) << c.Case;
        EXPECT_EQ(job->Failure()->Fault, c.Fault) << c.Case;
        EXPECT_EQ(Peer.requestsTo(Path).size(), 1) << c.Case; // the HEAD, no range
        EXPECT_EQ(Snapshot(Game), before) << c.Case;
    }
    ExpectNoStagingLeft();
}

TEST_F(RepairTest, ALyingReplyOrAnEntryFailingItsCrcLeavesTheGameUnchanged)
{
    Damage();
    const std::map<std::string, QByteArray> before = Snapshot(Game);
    const QByteArray archive = Game.ArchiveBytes();
    const std::vector<std::string> damaged = DamagedPaths();
    const std::vector<EntryRange> ranges =
        PlanEntryRanges(Game.Manifest, {0}); // Game.exe's entry: the first range fetched
    const qint64 from = ranges[0].Start;
    const QByteArray length = QByteArray::number(archive.size());

    // The Content-Range names other bytes than asked for.
    Peer.queueReply(Path, ScriptedReply::ServedFile(archive, Tagged));
    Peer.queueReply(Path, ScriptedReply::Range(archive, from,
                                               "bytes " + QByteArray::number(from + 1) + "-" + QByteArray::number(archive.size() - 1)
                                                   + "/" + length,
                                               Tagged));
    auto lying = MakeRepair(damaged);
    EXPECT_EQ(Repair(*lying), JobEnd::Failed);
    ASSERT_TRUE(lying->Failure());
    EXPECT_EQ(lying->Failure()->Fault, RepairFault::BadReply);
    EXPECT_EQ(Snapshot(Game), before);

    // The whole file in answer to a range.
    Peer.clearQueuedReplies();
    Peer.queueReply(Path, ScriptedReply::ServedFile(archive, Tagged));
    Peer.queueReply(Path, ScriptedReply::File(archive, Tagged));
    auto whole = MakeRepair(damaged);
    EXPECT_EQ(Repair(*whole), JobEnd::Failed);
    EXPECT_EQ(whole->Failure()->Fault, RepairFault::BadReply);
    EXPECT_EQ(Snapshot(Game), before);

    // The right range of an archive whose entry's data differ (same validator): the CRC fails.
    Peer.clearQueuedReplies();
    QByteArray spoiled = archive;
    const qint64 inData = from + 30 + qint64(std::string("Game.exe").size()) + 40;
    spoiled[inData] = char(spoiled[inData] ^ 0x55);
    Peer.setReply(Path, ScriptedReply::ServedFile(spoiled, Tagged));
    auto corrupt = MakeRepair(damaged);
    EXPECT_EQ(Repair(*corrupt), JobEnd::Failed);
    ASSERT_TRUE(corrupt->Failure());
    EXPECT_EQ(corrupt->Failure()->Fault, RepairFault::EntryDamaged);
    EXPECT_EQ(corrupt->Failure()->Path, "Game.exe");
    EXPECT_EQ(Snapshot(Game), before);
    ExpectNoStagingLeft();
}

TEST_F(RepairTest, CancelInEachStateBeforePlacingLeavesTheGameAndPlacingFinishes)
{
    Damage();
    const std::map<std::string, QByteArray> before = Snapshot(Game);
    const QByteArray archive = Game.ArchiveBytes();
    struct CancelCase {
        const char *Case;
        std::vector<ScriptedReply> Replies; // queued before the served file
        RepairState CancelIn;
        JobEnd End;
    };
    const std::vector<CancelCase> cases = {
        {"while the HEAD waits", {ScriptedReply::NoReply()}, RepairState::Checking, JobEnd::Cancelled},
        {"while a range waits", {ScriptedReply::ServedFile(archive, Tagged), ScriptedReply::NoReply()},
         RepairState::Fetching, JobEnd::Cancelled},
        {"once placing began", {}, RepairState::Placing, JobEnd::Succeeded},
    };
    for (const CancelCase &c : cases) {
        Peer.clearQueuedReplies();
        for (const ScriptedReply &reply : c.Replies)
            Peer.queueReply(Path, reply);
        auto job = MakeRepair({"Game.exe", "data/part7.dat", "data/part30.dat"});
        bool asked = false;
        const auto ended = Repair(*job, [&](RepairJob &running) {
            if (!asked && running.State() == c.CancelIn) {
                asked = true;
                // Late enough that the request is on its way (the peer holds it).
                QTimer::singleShot(c.CancelIn == RepairState::Placing ? 0 : 200, &running, [&running] { running.cancel(); });
            }
        });
        EXPECT_TRUE(asked) << c.Case;
        EXPECT_EQ(ended, c.End) << c.Case;
        if (c.End == JobEnd::Cancelled)
            EXPECT_EQ(Snapshot(Game), before) << c.Case;
        else
            EXPECT_TRUE(Verify().Damaged.empty()) << c.Case;
        ExpectNoStagingLeft();
    }
}
