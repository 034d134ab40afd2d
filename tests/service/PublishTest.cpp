// Publishing versions of a game: what the service serves lets a launcher update an installed
// version by the patch alone, and a refused publication keeps and announces nothing.
#include "ServiceFixture.h"
#include "tests/updates/GameTree.h"

#include "platform/FolderSwitch.h"
#include "updates/PatchApplier.h"
#include "updates/PatchList.h"

#include <zip.h>

#include <fstream>
#include <regex>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const Tree FirstVersion = {{"StarfallDrift.exe", {Pattern(30000, 1), 0755}},
                           {"data/pack.pak", {Pattern(400000, 2), 0644}},
                           {"data/intro.txt", {"welcome", 0644}}};

Tree NextVersion()
{
    Tree next = FirstVersion;
    next["data/pack.pak"].bytes.replace(200000, 4096, std::string(4096, 'N'));
    next["StarfallDrift.exe"].bytes += "next";
    next.erase("data/intro.txt");
    next["data/new.lvl"] = {"a new level", 0644};
    return next;
}

// The files of a ZIP archive with their modes.
Tree ArchiveTree(const std::string &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t *zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    Tree tree;
    for (zip_int64_t i = 0; zip && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        std::string content(stat.size, '\0');
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &system, &attributes);
        tree[stat.name] = {content, (attributes >> 16) & 0777};
    }
    if (zip)
        zip_close(zip);
    return tree;
}

class PublishTest : public ::testing::Test {
protected:
    int publish(const Tree &files, const std::string &version, QByteArray *errors = nullptr)
    {
        const fs::path folder = scratch.path() / ("files-" + version + "-" + std::to_string(++folders));
        fs::create_directories(folder);
        WriteTree(folder, files);
        return service.command({"publish", "StarfallDrift", QString::fromStdString(folder.string()),
                                QString::fromStdString(version), "--level", "3"},
                               {}, nullptr, errors);
    }
    std::string announced()
    {
        QByteArray shown;
        service.command({"show"}, {}, &shown);
        const qsizetype at = shown.indexOf("game StarfallDrift: ");
        return shown.mid(at + 20, shown.indexOf('\n', at) - at - 20).toStdString();
    }
    ScratchFolder scratch;
    RunningService service;
    int folders = 0;
};

} // namespace

TEST_F(PublishTest, InstalledVersionUpdatesByThePatchTheServiceServes)
{
    ASSERT_EQ(publish(FirstVersion, "1.0.0.0"), 0);
    const Tree next = NextVersion();
    ASSERT_EQ(publish(next, "1.1.0.0"), 0);
    EXPECT_EQ(announced(), "1.1.0.0");
    service.start();

    // The archives hold every file of their version, with its mode.
    const auto install = service.get("/download/StarfallDrift.zip");
    ASSERT_TRUE(install);
    EXPECT_EQ(ArchiveTree(install->body), next);
    const auto update = service.get("/download/StarfallDrift.U.1.1.0.0.zip");
    ASSERT_TRUE(update);
    EXPECT_EQ(ArchiveTree(update->body), next);

    const auto patchReply = service.get("/download/StarfallDrift.P.1.0.0.0-1.1.0.0.patch");
    ASSERT_TRUE(patchReply);
    ASSERT_EQ(patchReply->status, 200);
    // A 4 KiB edit, a grown program and a new small file: a fraction of the update archive.
    EXPECT_LT(patchReply->body.size(), update->body.size() / 20);
    // Served with ranges like the archives, so a fetch can continue.
    const auto tail = service.get("/download/StarfallDrift.P.1.0.0.0-1.1.0.0.patch", {{"Range", "bytes=100-"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, patchReply->body.substr(100));

    const auto manifestReply = service.get("/download/StarfallDrift.M.1.1.0.0.manifest");
    ASSERT_TRUE(manifestReply);
    const auto manifest = ParseVersionManifest(manifestReply->body);
    ASSERT_TRUE(manifest);
    // What the launcher keeps of the installed version: its manifest, served with it.
    const auto baseReply = service.get("/download/StarfallDrift.M.1.0.0.0.manifest");
    ASSERT_TRUE(baseReply);
    const auto base = ParseVersionManifest(baseReply->body);
    ASSERT_TRUE(base);
    EXPECT_EQ(PatchBaseVersion(patchReply->body), "1.0.0.0");
    const auto patch = ParsePatch(patchReply->body, *base);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->target, *manifest);

    // The launcher's side: the installed first version, with a save of the player's.
    const fs::path game = scratch.path() / "Games" / "StarfallDrift";
    WriteTree(game, FirstVersion);
    WriteTree(game, {{"save.dat", {"progress", 0600}}});
    const PatchApplication applied = ApplyPatch(*patch, "1.0.0.0", game, StagingFolderOf(game));
    ASSERT_EQ(applied.outcome, PatchApplication::Outcome::Built) << applied.error;
    EXPECT_TRUE(applied.filesToFetch.empty());
    ASSERT_TRUE(SwitchToStaged(game).switched);
    Tree expected = next;
    expected["save.dat"] = {"progress", 0600};
    EXPECT_EQ(ReadTree(game), expected);
}

TEST_F(PublishTest, EveryEarlierVersionGetsADirectPatch)
{
    ASSERT_EQ(publish(FirstVersion, "1.0.0.0"), 0);
    Tree second = FirstVersion;
    second["data/intro.txt"].bytes = "welcome back";
    ASSERT_EQ(publish(second, "1.0.1.0"), 0);
    ASSERT_EQ(publish(NextVersion(), "1.1.0.0"), 0);
    const fs::path downloads = service.dataDir().toStdString() + "/download";
    for (const char *name : {"StarfallDrift.P.1.0.0.0-1.0.1.0.patch", "StarfallDrift.P.1.0.0.0-1.1.0.0.patch",
                             "StarfallDrift.P.1.0.1.0-1.1.0.0.patch", "StarfallDrift.M.1.0.0.0.manifest",
                             "StarfallDrift.M.1.0.1.0.manifest", "StarfallDrift.M.1.1.0.0.manifest"})
        EXPECT_TRUE(fs::is_regular_file(downloads / name)) << name;
    // The list names every patch between kept versions with its size, oldest first.
    std::ifstream listFile(downloads / "StarfallDrift.V", std::ios::binary);
    const std::string listText((std::istreambuf_iterator<char>(listFile)), std::istreambuf_iterator<char>());
    const auto sizeOf = [&](const char *from, const char *to) {
        return std::uint64_t(fs::file_size(downloads / ("StarfallDrift.P." + std::string(from) + "-" + to + ".patch")));
    };
    EXPECT_EQ(ParsePatchList(listText), (std::vector<ListedPatch>{
                                            {"1.0.0.0", "1.0.1.0", sizeOf("1.0.0.0", "1.0.1.0")},
                                            {"1.0.0.0", "1.1.0.0", sizeOf("1.0.0.0", "1.1.0.0")},
                                            {"1.0.1.0", "1.1.0.0", sizeOf("1.0.1.0", "1.1.0.0")},
                                        }));
    // nginx in front serves only the names its rule for /download/ accepts.
    std::ifstream site(std::string(qgetenv("QUORVEL_SOURCE_DIR")) + "/dist/service/nginx-site.conf.in");
    const std::string config((std::istreambuf_iterator<char>(site)), std::istreambuf_iterator<char>());
    const std::size_t from = config.find("\"^/download/"), to = config.find("$\"", from);
    ASSERT_NE(from, std::string::npos);
    const std::regex rule("^" + config.substr(from + 12, to - from - 12) + "$");
    for (const auto &entry : fs::directory_iterator(downloads))
        EXPECT_TRUE(std::regex_match(entry.path().filename().string(), rule)) << entry.path().filename();
}

TEST_F(PublishTest, RefusedPublicationsKeepAndAnnounceNothing)
{
    ASSERT_EQ(publish(FirstVersion, "1.1.0.0"), 0);
    const fs::path withLink = scratch.path() / "with-link";
    WriteTree(withLink, FirstVersion);
    fs::create_symlink("/etc/passwd", withLink / "passwd");
    // A name no launcher may write: the service says why in the entry name rule's words.
    const fs::path withColon = scratch.path() / "with-colon";
    WriteTree(withColon, FirstVersion);
    std::ofstream(withColon / "save:1.dat") << "x";
    const fs::path empty = scratch.path() / "empty";
    fs::create_directories(empty / "data");
    struct Case {
        QStringList args;
        const char *errorPart;
    };
    const QString files = QString::fromStdString((scratch.path() / "files-1.1.0.0-1").string());
    const Case cases[] = {
        {{"publish", "NoSuchGame", files, "1.2.0.0"}, "no game with the folder name"},
        {{"publish", "StarfallDrift", files, "1.2"}, "four numbers"},
        {{"publish", "StarfallDrift", "/nonexistent/folder", "1.2.0.0"}, "There is no folder"},
        {{"publish", "StarfallDrift", files, "1.1.0.0"}, "is not newer than the published 1.1.0.0"},
        {{"publish", "StarfallDrift", files, "1.0.9.0"}, "is not newer than the published 1.1.0.0"},
        {{"publish", "StarfallDrift", QString::fromStdString(withLink.string()), "1.2.0.0"}, "not a regular file"},
        {{"publish", "StarfallDrift", QString::fromStdString(withColon.string()), "1.2.0.0"},
         "save:1.dat: its name holds a colon"},
        {{"publish", "StarfallDrift", QString::fromStdString(empty.string()), "1.2.0.0"}, "holds no file"},
        {{"publish", "StarfallDrift", files}, "publish takes"},
        {{"publish", "StarfallDrift", files, "1.2.0.0", "--level", "x"}, "is not a number"},
    };
    for (const Case &c : cases) {
        QByteArray errors;
        EXPECT_EQ(service.command(c.args, {}, nullptr, &errors), 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(errors.contains(c.errorPart)) << errors.toStdString();
    }
    EXPECT_EQ(announced(), "1.1.0.0");
    const fs::path builds = service.dataDir().toStdString() + "/builds/StarfallDrift";
    std::vector<std::string> kept;
    for (const auto &entry : fs::directory_iterator(builds))
        kept.push_back(entry.path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"1.1.0.0", "1.1.0.0.manifest"}));
}
