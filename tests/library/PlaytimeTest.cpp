// The playtime in a game's record: sessions add up by their true length (across midnight, a
// clock set back, a sum beyond any real one); a file that is not ours, or anything planted in
// its place, reads as no playtime, is never followed, and the next session replaces it whole.
#include "library/GameRecord.h"
#include "library/Playtime.h"
#include "library/PlaytimeJob.h"
#include "tests/support/StartAndWait.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

system_clock::time_point At(const char *utc)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate);
    EXPECT_TRUE(time.isValid()) << utc;
    return system_clock::time_point(std::chrono::seconds(time.toSecsSinceEpoch()));
}

std::int64_t Epoch(const char *utc)
{
    return std::chrono::duration_cast<std::chrono::seconds>(At(utc).time_since_epoch()).count();
}

struct Game {
    QTemporaryDir Root;
    fs::path Folder = fs::path(Root.path().toStdString()) / "Games" / "Game";
    fs::path File = GameRecord::PlaytimeFile(Folder);
    Game() { fs::create_directories(Folder); }

    void Plant(const std::string &text) const
    {
        fs::create_directories(File.parent_path());
        std::ofstream(File, std::ios::binary) << text;
    }
    std::string OnDisk() const
    {
        std::ifstream in(File, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace

TEST(Playtime, SessionsAddUpByTheirTrueLength)
{
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, const char *>> sessions; // start, end (UTC)
        std::int64_t total;
        const char *last;
    };
    const Case cases[] = {
        {"one hour", {{"2026-05-01T10:00:00Z", "2026-05-01T11:00:00Z"}}, 3600, "2026-05-01T11:00:00Z"},
        {"three sessions add up",
         {{"2026-05-01T10:00:00Z", "2026-05-01T10:30:00Z"},
          {"2026-05-02T20:00:00Z", "2026-05-02T20:00:45Z"},
          {"2026-05-03T08:00:00Z", "2026-05-03T10:15:00Z"}},
         1800 + 45 + 8100, "2026-05-03T10:15:00Z"},
        {"across midnight and the year's end",
         {{"2026-12-31T23:50:00Z", "2027-01-01T00:10:00Z"}}, 1200, "2027-01-01T00:10:00Z"},
        {"across a night in a zone that changes its clock",
         {{"2026-10-25T00:30:00+02:00", "2026-10-25T03:30:00+01:00"}}, 4 * 3600, "2026-10-25T02:30:00Z"},
        {"a session of no length still counts as played", {{"2026-05-01T10:00:00Z", "2026-05-01T10:00:00Z"}}, 0,
         "2026-05-01T10:00:00Z"},
        {"a clock set back during the session adds nothing",
         {{"2026-05-01T10:00:00Z", "2026-05-01T11:00:00Z"}, {"2026-05-01T12:00:00Z", "2026-05-01T09:00:00Z"}},
         3600, "2026-05-01T09:00:00Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        std::optional<Playtime> now;
        for (const auto &[start, end] : c.sessions)
            now = GamePlaytime::RecordSession(game.Folder, {At(start), At(end)});
        ASSERT_TRUE(now);
        const Playtime expected{c.total, Epoch(c.last)};
        EXPECT_EQ(*now, expected);
        EXPECT_EQ(GamePlaytime::Load(game.Folder), expected); // read back from the record
        EXPECT_EQ(game.OnDisk(), "quorvel-playtime\t1\ntotal\t" + std::to_string(c.total) + "\nlast\t"
                                     + std::to_string(Epoch(c.last)) + "\n");
        EXPECT_EQ(fs::status(game.File).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST(Playtime, ATotalNearTheBoundStopsThereInsteadOfOverflowing)
{
    const Playtime nearly{GamePlaytime::MaxTotalSeconds - 10, std::nullopt};
    const Playtime after = GamePlaytime::AddSession(nearly, {At("2026-05-01T10:00:00Z"), At("2026-05-01T11:00:00Z")});
    EXPECT_EQ(after.TotalSeconds, GamePlaytime::MaxTotalSeconds);
    // A file at the bound stays there, and is still read as ours.
    const auto atBound = GamePlaytime::Read(GamePlaytime::Write(after));
    ASSERT_TRUE(atBound);
    EXPECT_EQ(GamePlaytime::AddSession(*atBound, {At("2026-05-02T10:00:00Z"), At("2026-05-02T11:00:00Z")}).TotalSeconds,
              GamePlaytime::MaxTotalSeconds);
}

TEST(Playtime, AFileThatIsNotOursReadsAsNoneAndTheNextSessionReplacesIt)
{
    const std::string longest = std::to_string(GamePlaytime::MaxTotalSeconds);
    const std::pair<const char *, std::string> files[] = {
        {"empty", ""},
        {"no heading", "total\t5\n"},
        {"a newer format", "quorvel-playtime\t2\ntotal\t5\n"},
        {"no total", "quorvel-playtime\t1\n"},
        {"no final newline", "quorvel-playtime\t1\ntotal\t5"},
        {"a negative total", "quorvel-playtime\t1\ntotal\t-5\n"},
        {"a signed total", "quorvel-playtime\t1\ntotal\t+5\n"},
        {"a blank in the number", "quorvel-playtime\t1\ntotal\t 5\n"},
        {"a total beyond 64 bits", "quorvel-playtime\t1\ntotal\t99999999999999999999999\n"},
        {"a total beyond the bound", "quorvel-playtime\t1\ntotal\t" + longest + "0\n"},
        {"a last time beyond year 9999", "quorvel-playtime\t1\ntotal\t5\nlast\t253402300800\n"},
        {"the total twice", "quorvel-playtime\t1\ntotal\t5\ntotal\t5\n"},
        {"a line more", "quorvel-playtime\t1\ntotal\t5\nlast\t7\nlast\t8\n"},
        {"CRLF line ends", "quorvel-playtime\t1\r\ntotal\t5\r\n"},
        {"NUL bytes", std::string("quorvel-playtime\t1\ntotal\t5\0\n", 29)},
        {"longer than its bound", "quorvel-playtime\t1\ntotal\t5\n" + std::string(8192, '\n')},
        {"a megabyte of noise", std::string(1 << 20, '\xff')},
    };
    for (const auto &[what, text] : files) {
        SCOPED_TRACE(what);
        Game game;
        game.Plant(text);
        EXPECT_EQ(GamePlaytime::Load(game.Folder), Playtime{});
        const auto now = GamePlaytime::RecordSession(game.Folder, {At("2026-05-01T10:00:00Z"), At("2026-05-01T10:01:00Z")});
        ASSERT_TRUE(now);
        EXPECT_EQ(*now, (Playtime{60, Epoch("2026-05-01T10:01:00Z")}));
        EXPECT_EQ(GamePlaytime::Load(game.Folder), *now);
    }
}

TEST(Playtime, NothingPlantedInTheFilesOrTheRecordsPlaceIsFollowed)
{
    const PlaySession session{At("2026-05-01T10:00:00Z"), At("2026-05-01T10:10:00Z")};
    const std::string outside = "quorvel-playtime\t1\ntotal\t999\nlast\t5\n";

    // A link to a playtime file elsewhere: not read, and replaced by a file of our own.
    Game linked;
    const fs::path elsewhere = fs::path(linked.Root.path().toStdString()) / "elsewhere";
    std::ofstream(elsewhere) << outside;
    fs::create_directories(linked.File.parent_path());
    fs::create_symlink(elsewhere, linked.File);
    EXPECT_EQ(GamePlaytime::Load(linked.Folder), Playtime{});
    ASSERT_TRUE(GamePlaytime::RecordSession(linked.Folder, session));
    EXPECT_FALSE(fs::is_symlink(linked.File));
    EXPECT_EQ(GamePlaytime::Load(linked.Folder).TotalSeconds, 600);
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), outside);

    // The record's folder a link to another folder: nothing is written through it.
    Game folderLinked;
    const fs::path other = fs::path(folderLinked.Root.path().toStdString()) / "other";
    fs::create_directories(other);
    fs::create_directory_symlink(other, GameRecord::Folder(folderLinked.Folder));
    EXPECT_EQ(GamePlaytime::Load(folderLinked.Folder), Playtime{});
    EXPECT_FALSE(GamePlaytime::RecordSession(folderLinked.Folder, session));
    EXPECT_TRUE(fs::is_empty(other));

    // A FIFO in the file's place is neither waited on nor written through.
    Game fifo;
    fs::create_directories(fifo.File.parent_path());
    ASSERT_EQ(::mkfifo(fifo.File.c_str(), 0600), 0);
    EXPECT_EQ(GamePlaytime::Load(fifo.Folder), Playtime{});
    ASSERT_TRUE(GamePlaytime::RecordSession(fifo.Folder, session));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fifo.File)));
}

TEST(Playtime, TheJobRecordsOffTheUiThreadAndEndsOnce)
{
    Game game;
    const auto run = [](PlaytimeJob &job) {
        std::vector<JobEnd> ends;
        StartAndWait(job, &BackgroundJob::finished, [&](JobEnd end, const QString &) { ends.push_back(end); });
        EXPECT_EQ(ends.size(), 1u);
        return ends.empty() ? JobEnd::Cancelled : ends.front();
    };
    PlaytimeJob none(game.Folder);
    EXPECT_EQ(run(none), JobEnd::Succeeded);
    EXPECT_EQ(none.Result(), Playtime{});

    PlaytimeJob first(game.Folder, {At("2026-05-01T10:00:00Z"), At("2026-05-01T12:00:00Z")});
    EXPECT_EQ(run(first), JobEnd::Succeeded);
    PlaytimeJob second(game.Folder, {At("2026-05-02T10:00:00Z"), At("2026-05-02T10:30:00Z")});
    EXPECT_EQ(run(second), JobEnd::Succeeded);
    EXPECT_EQ(second.Result(), (Playtime{9000, Epoch("2026-05-02T10:30:00Z")}));
    PlaytimeJob read(game.Folder);
    EXPECT_EQ(run(read), JobEnd::Succeeded);
    EXPECT_EQ(read.Result(), second.Result());

    // A game whose folder went while it ran: no record is made for it.
    fs::remove_all(game.Folder);
    PlaytimeJob gone(game.Folder, {At("2026-05-03T10:00:00Z"), At("2026-05-03T10:30:00Z")});
    EXPECT_EQ(run(gone), JobEnd::Failed);
    EXPECT_EQ(gone.Result(), Playtime{});
    EXPECT_FALSE(fs::exists(game.Folder));
}
