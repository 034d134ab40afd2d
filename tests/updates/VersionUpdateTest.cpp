// The launcher's update against the scripted HTTPS peer serving a published version as the
// service publishes it (the update archive, the installed version's manifest, the patch):
// which layer builds the new version, what it fetches, and that the game folder afterwards is
// the new version whole (or, after any failure, still the old one), the player's files kept.
#include "GameTree.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedHttpsPeer.h"
#include "support/StartAndWait.h"
#include "library/ZipFixture.h"

#include "library/ArchivePlan.h"
#include "library/GameRecord.h"
#include "library/VerifyJob.h"
#include "platform/FolderSwitch.h"
#include "updates/VersionUpdateJob.h"

#include <QFile>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view OldVersion = "1.0.0.0", NewVersion = "1.1.0.0";

std::string Edited(std::string bytes, std::size_t at, std::string_view with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

const Tree Old = [] {
    Tree tree = {{"Game.exe", {"MARK-v1" + Pattern(150000, 1)}},
                 {"data/pack.pak", {Pattern(400000, 2)}},
                 {"data/old.txt", {"a file the new version drops"}},
                 {"readme.txt", {"read me"}}};
    for (int i = 0; i < 12; ++i)
        tree["data/levels/" + std::to_string(i) + ".lvl"] = {Pattern(30000, 10 + i)};
    return tree;
}();

const Tree New = [] {
    Tree tree = Old;
    tree["Game.exe"] = {"MARK-v2" + Edited(Old.at("Game.exe").bytes, 90000, "a new routine").substr(7)};
    std::string pack = Old.at("data/pack.pak").bytes;
    pack.insert(200000, Pattern(4096, 99));
    tree["data/pack.pak"] = {pack};
    tree.erase("data/old.txt");
    tree["data/new.txt"] = {"a file the new version brings"};
    return tree;
}();

const ScriptedReply::Headers OldTag = {{"ETag", "\"old\""}};
const ScriptedReply::Headers NewTag = {{"ETag", "\"new\""}};

std::vector<ZipEntrySpec> EntriesOf(const Tree &tree)
{
    std::vector<ZipEntrySpec> entries;
    for (const auto &[path, file] : tree) // Game.exe stored, so that a test can change its bytes in place
        entries.push_back({path, QByteArray::fromStdString(file.bytes), std::nullopt, path == "Game.exe"});
    return entries;
}

QByteArray ReadBytes(const fs::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const Tree PlayerFiles = {{"saves/slot1.sav", {"the player's save"}}, {"Game.exe.log", {"a log the game wrote"}}};

struct Served {
    bool patch = true;          // the patch and the installed version's manifest are published
    bool ranges = true;         // the update archive is served with ranges
    bool rangesLie = false;     // its ranges hold other bytes than the archive its directory tells
};

class VersionUpdateTest : public ::testing::Test {
protected:
    ScriptedHttpsPeer Peer;
    ScratchFolder Scratch;
    fs::path Game = Scratch.path() / "Games" / "Game";
    fs::path Temp = Scratch.path() / "Temp";
    QByteArray UpdateArchive;
    std::string PatchBytes;
    std::unique_ptr<VersionUpdateJob> Job;
    Tree Target = New; // the version the service publishes

    void SetUp() override
    {
        ASSERT_TRUE(Peer.isListening());
        Reset();
    }

    // The old version installed afresh, with nothing else in the scratch folder.
    void Reset()
    {
        fs::remove_all(Scratch.path());
        fs::create_directories(Scratch.path());
        Peer.clearRequests();
        // The installed game: the old version's files, as its install archive placed them.
        const QString installArchive = QString::fromStdString((Scratch.path() / "Game.zip").string());
        ZipFixture::Write(installArchive, EntriesOf(Old));
        auto planned = PlanArchive(installArchive.toStdString());
        ASSERT_TRUE(std::holds_alternative<ArchivePlan>(planned));
        WriteTree(Game, Old);
        WriteTree(Game, PlayerFiles);
        const PartValidators installValidators{std::int64_t(fs::file_size(installArchive.toStdString())), "\"old\"", ""};
        ASSERT_TRUE(GameRecord::SaveManifest(
            Game, ManifestOfPlan(std::get<ArchivePlan>(planned), {"Game.zip", std::string(OldVersion), installValidators})));
        fs::create_directories(Temp);

        const QString updateArchive = QString::fromStdString((Scratch.path() / "Game.U.zip").string());
        ZipFixture::Write(updateArchive, EntriesOf(Target));
        UpdateArchive = ReadBytes(updateArchive.toStdString());
        ScratchFolder patchScratch;
        WrittenPatch written = PatchBetween(patchScratch, Old, std::string(OldVersion), Target, std::string(NewVersion));
        PatchBytes = written.bytes;
        BaseManifest = WriteVersionManifest(written.base);
    }

    void Serve(const Served &served)
    {
        QByteArray archive = UpdateArchive;
        if (served.rangesLie) {
            const qsizetype at = archive.indexOf("MARK-v2");
            ASSERT_GT(at, 0);
            archive.replace(at, 7, "MARK-xx");
        }
        Peer.setReply("/files/Game.U.1.1.0.0.zip", served.ranges ? ScriptedReply::ServedFile(archive, NewTag)
                                                                  : ScriptedReply::File(archive, NewTag));
        const ScriptedReply missing = ScriptedReply::Text("not found", 404);
        Peer.setReply("/files/Game.M.1.0.0.0.manifest",
                      served.patch ? ScriptedReply::ServedFile(QByteArray::fromStdString(BaseManifest), OldTag) : missing);
        Peer.setReply("/files/Game.P.1.0.0.0-1.1.0.0.patch",
                      served.patch ? ScriptedReply::ServedFile(QByteArray::fromStdString(PatchBytes), NewTag) : missing);
    }

    std::optional<JobEnd> Update()
    {
        DownloadSettings settings;
        settings.ExtraCaFile = Peer.authorityFile();
        Job = std::make_unique<VersionUpdateJob>(ChangesOnlyUpdateSource{Game, Temp, Peer.origin() + "/files/", "Game",
                                                                          std::string(NewVersion), {},
                                                                          "Game.U.1.1.0.0.zip", settings});
        std::optional<JobEnd> ended;
        StartAndWait(*Job, &BackgroundJob::finished, [&](JobEnd end, const QString &) { ended = end; });
        return ended;
    }

    // The game verifies against its record's manifest.
    void ExpectRecordMatchesTheFiles()
    {
        VerifyJob verify(Game);
        StartAndWait(verify, &BackgroundJob::finished, [](JobEnd, const QString &) {});
        EXPECT_TRUE(verify.Result().Damaged.empty());
        const auto loaded = GameRecord::LoadManifest(Game);
        ASSERT_TRUE(std::holds_alternative<GameManifest>(loaded));
        EXPECT_EQ(std::get<GameManifest>(loaded).Archives.back().Version, NewVersion);
    }

    void ExpectNothingBesideTheGame()
    {
        for (const auto &entry : fs::directory_iterator(Game.parent_path()))
            EXPECT_EQ(entry.path().filename(), "Game") << entry.path();
    }

    Tree GameFiles() const
    {
        Tree tree = ReadTree(Game);
        std::erase_if(tree, [](const auto &file) { return GameRecord::IsRecordPath(file.first); });
        return tree;
    }

    std::string BaseManifest;
};

} // namespace

// A file as a failing comparison shows it: its size, mode and first bytes.
void PrintTo(const TreeFile &file, std::ostream *out)
{
    *out << file.bytes.size() << " bytes, mode " << std::oct << file.mode << std::dec << ", \""
         << file.bytes.substr(0, 12) << "\"";
}

namespace {

Tree Merged(Tree a, const Tree &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

std::int64_t CompressedBytesOf(const GameManifest &manifest, const std::vector<std::string> &paths)
{
    std::int64_t bytes = 0;
    for (const ManifestFile &file : manifest.Files)
        if (std::find(paths.begin(), paths.end(), file.Path) != paths.end())
            bytes += file.EntryLimit - file.EntryOffset;
    return bytes;
}

} // namespace

// The layers in turn: each, when the one above it cannot serve, makes the new version (or
// leaves the whole archive to the caller) with the game as it was until the switch.
TEST_F(VersionUpdateTest, EachLayerFallsBackToTheNext)
{
    Tree overlay = Merged(New, PlayerFiles); // the entry layer never removes a file
    overlay["data/old.txt"] = Old.at("data/old.txt");
    const Tree oldGame = Merged(Old, PlayerFiles);
    struct Case {
        const char *what;
        Served served;
        std::optional<JobEnd> end;
        UpdateLayer layer;
        bool wholeArchive;
        Tree game;
    } cases[] = {
        {"a patch from the installed version", {}, JobEnd::Succeeded, UpdateLayer::Patch, false, Merged(New, PlayerFiles)},
        {"no patch: the changed entries by range", {.patch = false}, JobEnd::Succeeded, UpdateLayer::Entries, false, overlay},
        {"no ranges: the whole archive is the caller's", {.ranges = false}, JobEnd::Failed, UpdateLayer::None, true, oldGame},
        {"ranges that lie: the whole archive", {.patch = false, .rangesLie = true}, JobEnd::Failed, UpdateLayer::None, true, oldGame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Serve(c.served);
        EXPECT_EQ(Update(), c.end);
        EXPECT_EQ(Job->Layer(), c.layer);
        EXPECT_EQ(Job->NeedsWholeArchive(), c.wholeArchive);
        EXPECT_EQ(GameFiles(), c.game);
        ExpectNothingBesideTheGame();
        if (c.end == JobEnd::Succeeded)
            ExpectRecordMatchesTheFiles();
    }
}

// What each layer fetches: the patch (far below the archive), or the changed entries' ranges
// and the directory, never an unchanged entry.
TEST_F(VersionUpdateTest, FetchesOnlyWhatChanged)
{
    Serve({});
    ASSERT_EQ(Update(), JobEnd::Succeeded);
    EXPECT_EQ(Peer.bodyBytesSent("/files/Game.P.1.0.0.0-1.1.0.0.patch"), qint64(PatchBytes.size()));
    EXPECT_LT(Job->FetchedBytes(), UpdateArchive.size() / 4);

    Reset();
    Serve({.patch = false});
    ASSERT_EQ(Update(), JobEnd::Succeeded);
    ASSERT_EQ(Job->Layer(), UpdateLayer::Entries);
    auto planned = PlanArchive((Scratch.path() / "Game.U.zip"));
    ASSERT_TRUE(std::holds_alternative<ArchivePlan>(planned));
    const GameManifest update = ManifestOfPlan(std::get<ArchivePlan>(planned), {});
    const std::int64_t changed = CompressedBytesOf(update, {"Game.exe", "data/pack.pak", "data/new.txt"});
    const std::int64_t archiveBody = Peer.bodyBytesSent("/files/Game.U.1.1.0.0.zip");
    EXPECT_GE(archiveBody, changed);
    // The directory's end and the gaps coalescing leaves between nearby entries: not a level.
    EXPECT_LT(archiveBody, changed + CompressedBytesOf(update, {"data/levels/0.lvl"}) + 64 * 1024);
    EXPECT_EQ(Job->FetchedBytes(), archiveBody);
}

// A version where every file changed: no installed file can be taken, in either layer.
TEST_F(VersionUpdateTest, AVersionWithEveryFileChanged)
{
    for (Tree::value_type &file : Target)
        file.second.bytes = Edited(file.second.bytes, file.second.bytes.size() / 2, "#");
    for (const bool patch : {true, false}) {
        SCOPED_TRACE(patch ? "with a patch" : "without a patch");
        Reset();
        Serve({.patch = patch});
        ASSERT_EQ(Update(), JobEnd::Succeeded);
        EXPECT_EQ(Job->Layer(), patch ? UpdateLayer::Patch : UpdateLayer::Entries);
        Tree expected = Merged(Target, PlayerFiles);
        if (!patch)
            expected["data/old.txt"] = Old.at("data/old.txt"); // the update archive removes nothing
        EXPECT_EQ(GameFiles(), expected);
        ExpectRecordMatchesTheFiles();
    }
}

// A file the player changed since install: the patch's delta cannot apply to it, and the
// entry layer's manifest would take it as it is; either way it is fetched by range, whole.
TEST_F(VersionUpdateTest, AFileChangedSinceInstallIsFetchedByRange)
{
    for (const bool patch : {true, false}) {
        SCOPED_TRACE(patch ? "with a patch" : "without a patch");
        Reset();
        Serve({.patch = patch});
        WriteTree(Game, {{"data/pack.pak", {Edited(Old.at("data/pack.pak").bytes, 1000, "modded")}},
                         {"data/levels/3.lvl", {"a level the player edited"}}});
        ASSERT_EQ(Update(), JobEnd::Succeeded);
        EXPECT_EQ(Job->Layer(), patch ? UpdateLayer::Patch : UpdateLayer::Entries);
        const Tree game = GameFiles();
        EXPECT_EQ(game.at("data/pack.pak"), New.at("data/pack.pak"));
        EXPECT_EQ(game.at("data/levels/3.lvl"), New.at("data/levels/3.lvl"));
        ExpectRecordMatchesTheFiles();
    }
}

// A link the player put where a folder of the new version is (one that leads out of the game)
// is never followed: the update fails, and nothing is written through it.
TEST_F(VersionUpdateTest, ALinkInTheGameFolderLeadsNoFileOut)
{
    const fs::path outside = Scratch.path() / "outside";
    fs::create_directories(outside);
    fs::remove_all(Game / "data");
    fs::create_directory_symlink(outside, Game / "data");
    Serve({.patch = false});
    EXPECT_EQ(Update(), JobEnd::Failed);
    EXPECT_FALSE(Job->NeedsWholeArchive());
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::is_symlink(Game / "data"));
    ExpectNothingBesideTheGame();
}

// A disk that refuses the new version's bytes while it is assembled, in either layer: the
// update fails (not for the whole archive, which would not fit either) and the old version
// stays whole, nothing left beside it.
TEST_F(VersionUpdateTest, ADiskFullWhileAssemblingLeavesTheOldVersionWhole)
{
    for (const bool patch : {true, false}) {
        SCOPED_TRACE(patch ? "with a patch" : "without a patch");
        Reset();
        Serve({.patch = patch});
        // The patch and the base manifest fit; the new version's files do not.
        const FileSizeLimit limit(PatchBytes.size() + 64 * 1024);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(Update(), JobEnd::Failed);
        EXPECT_FALSE(Job->NeedsWholeArchive());
        EXPECT_EQ(GameFiles(), Merged(Old, PlayerFiles));
        ExpectNothingBesideTheGame();
    }
}

// A switch a kill cut (the old folder moved aside, the new one not yet in place) is finished
// before the update reads the game: the next update starts from one whole version.
TEST_F(VersionUpdateTest, ASwitchAKillCutIsFinishedBeforeTheUpdate)
{
    Serve({});
    fs::rename(Game, PreviousFolderOf(Game));
    ASSERT_EQ(Update(), JobEnd::Succeeded);
    EXPECT_EQ(GameFiles(), Merged(New, PlayerFiles));
    ExpectNothingBesideTheGame();
}

// The installed version's manifest a patch reads by: taken from the record when an earlier
// patch kept it there for that version, fetched otherwise (none kept, another version's, or a
// file that is not a manifest); and the new version's kept after the patch.
TEST_F(VersionUpdateTest, AManifestKeptInTheRecordIsNotFetchedAgain)
{
    struct Case {
        const char *what;
        std::function<std::string(const std::string &base)> kept; // the record's file; empty: none
        bool fetched;
    } cases[] = {
        {"none kept", [](const std::string &) { return std::string(); }, true},
        {"the installed version's", [](const std::string &base) { return base; }, false},
        {"another version's",
         [](const std::string &base) {
             std::string other = base;
             other.replace(other.find("1.0.0.0"), 7, "0.9.0.0");
             return other;
         },
         true},
        {"not a manifest", [](const std::string &) { return std::string("version 1.0.0.0\n"); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const std::string kept = c.kept(BaseManifest);
        if (!kept.empty())
            ASSERT_TRUE(GameRecord::WriteRecordFile(Game, VersionUpdateJob::KeptVersionManifestFile(Game), kept));
        Serve({});
        ASSERT_EQ(Update(), JobEnd::Succeeded);
        EXPECT_EQ(Job->Layer(), UpdateLayer::Patch);
        EXPECT_EQ(Peer.bodyBytesSent("/files/Game.M.1.0.0.0.manifest") > 0, c.fetched);
        EXPECT_EQ(GameFiles(), Merged(New, PlayerFiles));
        ExpectRecordMatchesTheFiles();
        std::string after;
        ASSERT_TRUE(GameRecord::ReadRecordFile(VersionUpdateJob::KeptVersionManifestFile(Game), MaxManifestBytes, after));
        const auto manifest = ParseVersionManifest(after);
        ASSERT_TRUE(manifest);
        EXPECT_EQ(manifest->version, NewVersion);
    }
}

// Two versions behind (1.0.0.0 installed, 1.0.5.0 between, 1.1.0.0 announced): the service's
// list picks the direct patch, else the chain when it costs less than the changed entries,
// else the entry layer; a list naming what cannot be fetched or applied, or a hostile list,
// falls back, and the game is the new version whole or the old one.
TEST_F(VersionUpdateTest, SeveralVersionsBehindTakeTheCheapestRoute)
{
    Tree middle = Old;
    middle["Game.exe"] = {"MARK-v1" + Edited(Old.at("Game.exe").bytes, 40000, "a fix").substr(7)};
    middle["data/levels/3.lvl"] = {Edited(Old.at("data/levels/3.lvl").bytes, 100, "a harder level")};
    ScratchFolder patches;
    const std::string first = PatchBetween(patches, Old, "1.0.0.0", middle, "1.0.5.0").bytes;
    const std::string second = PatchBetween(patches, middle, "1.0.5.0", New, "1.1.0.0").bytes;
    // Another build labelled 1.0.5.0, and a patch for another version served under the name.
    const std::string fromOther = PatchBetween(patches, New, "1.0.5.0", New, "1.1.0.0").bytes;
    const std::string fromOld = PatchBetween(patches, Old, "1.0.0.0", New, "1.1.0.0").bytes;
    const QByteArray direct = "/files/Game.P.1.0.0.0-1.1.0.0.patch", toMiddle = "/files/Game.P.1.0.0.0-1.0.5.0.patch",
                     fromMiddle = "/files/Game.P.1.0.5.0-1.1.0.0.patch";
    const auto line = [](const char *from, const char *to, std::size_t bytes) {
        return std::string(from) + " " + to + " " + std::to_string(bytes) + "\n";
    };
    const std::string chain = line("1.0.0.0", "1.0.5.0", first.size()) + line("1.0.5.0", "1.1.0.0", second.size());
    Tree overlay = Merged(New, PlayerFiles);
    overlay["data/old.txt"] = Old.at("data/old.txt");
    struct Case {
        const char *what;
        std::optional<std::string> list; // nothing: the service has none
        bool directServed;
        std::string secondPatch;         // what the service serves as 1.0.5.0 -> 1.1.0.0; empty: 404
        UpdateLayer layer;
        std::vector<QByteArray> fetched, notFetched;
    } cases[] = {
        {"a direct patch listed beside the chain", line("1.0.0.0", "1.1.0.0", 999999999) + chain, true, second,
         UpdateLayer::Patch, {direct}, {toMiddle, fromMiddle}},
        {"no direct patch: the chain", chain, false, second, UpdateLayer::Patch, {toMiddle, fromMiddle}, {direct}},
        {"a chain dearer than the changed entries",
         line("1.0.0.0", "1.0.5.0", 5000000) + line("1.0.5.0", "1.1.0.0", 5000000), false, second,
         UpdateLayer::Entries, {}, {toMiddle, fromMiddle, direct}},
        {"a listed patch that is missing", chain, false, "", UpdateLayer::Entries, {toMiddle}, {}},
        {"a chain whose second patch is from another build of its version", chain, false, fromOther,
         UpdateLayer::Entries, {toMiddle, fromMiddle}, {}},
        {"a chain whose second patch is for another version", chain, false, fromOld, UpdateLayer::Entries,
         {toMiddle, fromMiddle}, {}},
        {"a hostile list: the direct patch as without one", "1.0.0.0 ../../etc 1\n" + chain, true, second,
         UpdateLayer::Patch, {direct}, {toMiddle, fromMiddle}},
        {"no list and no direct patch", std::nullopt, false, second, UpdateLayer::Entries, {}, {toMiddle, fromMiddle}},
    };
    const ScriptedReply missing = ScriptedReply::Text("not found", 404);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // A chain a kill cut left a step beside the game: the next update clears it.
        WriteTree(fs::path(StagingFolderOf(Game).string() + ".step2"), Old);
        Serve({});
        Peer.setReply("/files/Game.V", c.list ? ScriptedReply::ServedFile(QByteArray::fromStdString(*c.list), NewTag) : missing);
        if (!c.directServed)
            Peer.setReply(direct, missing);
        Peer.setReply(toMiddle, ScriptedReply::ServedFile(QByteArray::fromStdString(first), NewTag));
        Peer.setReply(fromMiddle, c.secondPatch.empty() ? missing
                                                        : ScriptedReply::ServedFile(QByteArray::fromStdString(c.secondPatch), NewTag));
        ASSERT_EQ(Update(), JobEnd::Succeeded);
        EXPECT_EQ(Job->Layer(), c.layer);
        for (const QByteArray &path : c.fetched)
            EXPECT_GT(Peer.bodyBytesSent(path), 0) << path.toStdString();
        for (const QByteArray &path : c.notFetched)
            EXPECT_EQ(Peer.bodyBytesSent(path), 0) << path.toStdString();
        EXPECT_EQ(GameFiles(), c.layer == UpdateLayer::Patch ? Merged(New, PlayerFiles) : overlay);
        ExpectNothingBesideTheGame();
        ExpectRecordMatchesTheFiles();
    }
}
