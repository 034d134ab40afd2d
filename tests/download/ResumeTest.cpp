// A download that continues where it stopped, against a scripted peer that drops the
// connection, changes the file, lies about the range or knows no ranges.
#include "download/FileDownloadJob.h"
#include "PatternBytes.h"
#include "download/PartialDownload.h"
#include "tests/support/ScriptedHttpsPeer.h"
#include "tests/support/StartAndWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr qint64 FileBytes = 256 * 1024;
constexpr qint64 Half = FileBytes / 2;
const QByteArray Path = "/files/Game.zip";

QByteArray Content(char seed)
{
    return PatternBytes(FileBytes, seed);
}

const QByteArray Version1 = Content('1');
const QByteArray Version2 = Content('2');

using Headers = ScriptedReply::Headers;

Headers Validators(const QByteArray &etag, bool ranges = true)
{
    Headers headers;
    if (!etag.isEmpty())
        headers.append(qMakePair(QByteArray("ETag"), etag));
    if (ranges)
        headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    return headers;
}

class ResumeTest : public ::testing::Test {
protected:
    ScriptedHttpsPeer Peer;
    QTemporaryDir Temp;

    DownloadSettings Settings(int retries) const
    {
        DownloadSettings settings;
        settings.ExtraCaFile = Peer.authorityFile();
        settings.StallTimeout = 60s; // generous: a busy machine must not look like a stall
        settings.FirstRetryPause = 10ms;
        settings.MaxRetries = retries;
        settings.ProgressInterval = 1ms;
        return settings;
    }

    struct Run {
        JobEnd End = JobEnd::Failed;
        QString Message;
        std::int64_t Kept = 0;
        DownloadProgress Last;
        std::optional<DownloadFailure> Failure;
    };

    Run Download(int retries, const std::function<void(FileDownloadJob &)> &whileRunning = {})
    {
        FileDownloadJob job("Game.zip", Peer.origin() + "/files/", Temp.path(), Settings(retries));
        if (whileRunning)
            QObject::connect(&job, &FileDownloadJob::stateChanged, [&] { whileRunning(job); });
        Run run;
        StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd end, const QString &message) {
            run.End = end;
            run.Message = message;
        });
        run.Kept = job.KeptBytes();
        run.Last = job.Details();
        run.Failure = job.Failure();
        return run;
    }

    QList<RecordedRequest> Gets() const
    {
        QList<RecordedRequest> gets;
        for (const RecordedRequest &request : Peer.requestsTo(Path))
            if (request.method == "GET")
                gets.append(request);
        return gets;
    }

    QByteArray Downloaded() const
    {
        QFile file(Temp.filePath("Game.zip"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList FilesLeft() const { return QDir(Temp.path()).entryList(QDir::Files | QDir::Hidden); }
};

// A reset half-way, then the second attempt as each kind of server answers it.
TEST_F(ResumeTest, ASecondAttemptContinuesOnlyWhatStaysTheSameFile)
{
    const QByteArray rest = "bytes 131072-262143/262144";
    struct Case {
        const char *Name;
        Headers First;           // the validators of the first HEAD and GET
        Headers SecondHead;      // those of the second HEAD
        ScriptedReply SecondGet; // the answer to the second GET
        int GetsAfter;           // more GETs that the peer answers with the whole Version1
        QByteArray Expected;
        QByteArray SecondRange;  // the Range header of the second GET ("" = none)
        QByteArray SecondIfRange;
    } cases[] = {
        {"same file: the rest only", Validators("\"v1\""), Validators("\"v1\""),
         ScriptedReply::Range(Version1, Half, rest, Validators("\"v1\"")), 0, Version1, "bytes=131072-", "\"v1\""},
        {"changed between the size query and the transfer: If-Range gives the whole new file",
         Validators("\"v1\""), Validators("\"v1\""), ScriptedReply::File(Version2, Validators("\"v2\"")), 0, Version2,
         "bytes=131072-", "\"v1\""},
        {"changed before the size query: the whole file, no range asked", Validators("\"v1\""),
         Validators("\"v2\""), ScriptedReply::File(Version2, Validators("\"v2\"")), 0, Version2, "", ""},
        {"a range other than the one asked for is not spliced in: a fresh start", Validators("\"v1\""),
         Validators("\"v1\""), ScriptedReply::Range(Version1, 0, "bytes 0-262143/262144", Validators("\"v1\"")), 1, Version1,
         "bytes=131072-", "\"v1\""},
        {"no ranges served: the whole file again", Validators("\"v1\"", false), Validators("\"v1\"", false),
         ScriptedReply::File(Version1, Validators("\"v1\"", false)), 0, Version1, "", ""},
        {"no validator: the whole file again", Validators(""), Validators(""), ScriptedReply::File(Version1, Validators("")), 0,
         Version1, "", ""},
        {"a weak validator cannot guard a range: the whole file again", Validators("W/\"v1\""),
         Validators("W/\"v1\""), ScriptedReply::File(Version1, Validators("W/\"v1\"")), 0, Version1, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Peer.clearRequests();
        Peer.queueReply(Path, ScriptedReply::SizeOnly(FileBytes, c.First));
        Peer.queueReply(Path, ScriptedReply::File(Version1, c.First, Half));
        Peer.queueReply(Path, ScriptedReply::SizeOnly(FileBytes, c.SecondHead));
        Peer.queueReply(Path, c.SecondGet);
        for (int i = 0; i < c.GetsAfter; ++i) {
            Peer.queueReply(Path, ScriptedReply::SizeOnly(FileBytes, c.SecondHead));
            Peer.queueReply(Path, ScriptedReply::File(Version1, c.SecondHead));
        }

        const Run run = Download(3);

        ASSERT_EQ(run.End, JobEnd::Succeeded) << run.Message.toStdString();
        EXPECT_TRUE(Downloaded() == c.Expected) << "the file is not the server's";
        const QList<RecordedRequest> gets = Gets();
        ASSERT_EQ(gets.size(), 2 + c.GetsAfter);
        EXPECT_EQ(gets[0].header("range"), QByteArray());
        EXPECT_EQ(gets[1].header("range"), c.SecondRange);
        EXPECT_EQ(gets[1].header("if-range"), c.SecondIfRange);
        for (int i = 2; i < gets.size(); ++i)
            EXPECT_EQ(gets[i].header("range"), QByteArray()) << "a fresh start asks for the whole file";
        EXPECT_EQ(FilesLeft(), QStringList{"Game.zip"});
        QFile::remove(Temp.filePath("Game.zip"));
    }
}

// What a download that does not succeed leaves for the next one, and the next one using it.
TEST_F(ResumeTest, APartIsKeptOnlyForALaterDownloadOfTheSameFile)
{
    const Headers v1 = Validators("\"v1\"");
    const auto cutHalfWay = [&] {
        Peer.queueReply(Path, ScriptedReply::SizeOnly(FileBytes, v1));
        Peer.queueReply(Path, ScriptedReply::File(Version1, v1, Half));
    };
    const QStringList kept{"Game.zip.part", "Game.zip.part.resume"};

    // The connection stays lost beyond the retries: the part stays, and the end says so.
    cutHalfWay();
    Run run = Download(0);
    EXPECT_EQ(run.End, JobEnd::Failed);
    EXPECT_EQ(run.Kept, Half);
    ASSERT_TRUE(run.Failure);
    EXPECT_EQ(run.Failure->KeptBytes, Half); // the words say the bytes are kept
    EXPECT_EQ(FilesLeft(), kept);

    // A later download (a later run of the launcher) asks for the rest only.
    Peer.clearRequests();
    Peer.queueReply(Path, ScriptedReply::SizeOnly(FileBytes, v1));
    Peer.queueReply(Path, ScriptedReply::Range(Version1, Half, "bytes 131072-262143/262144", v1));
    run = Download(0);
    ASSERT_EQ(run.End, JobEnd::Succeeded) << run.Message.toStdString();
    EXPECT_TRUE(Downloaded() == Version1);
    EXPECT_EQ(run.Last.ResumedFrom, Half);
    EXPECT_EQ(run.Last.Received, FileBytes);
    EXPECT_EQ(Gets().value(0).header("range"), "bytes=131072-");
    EXPECT_EQ(FilesLeft(), QStringList{"Game.zip"});
    QFile::remove(Temp.filePath("Game.zip"));

    // Stopped while a retry waits: kept when asked (the launcher ends), gone on a plain cancel.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "stop that keeps" : "cancel");
        cutHalfWay();
        DownloadSettings slow = Settings(3);
        slow.FirstRetryPause = 60s;
        FileDownloadJob job("Game.zip", Peer.origin() + "/files/", Temp.path(), slow);
        QObject::connect(&job, &FileDownloadJob::stateChanged, [&] {
            if (job.State() != DownloadState::WaitingToRetry)
                return;
            if (keep)
                job.keepPartOnCancel();
            job.cancel();
        });
        JobEnd end = JobEnd::Succeeded;
        StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd e, const QString &) { end = e; });
        EXPECT_EQ(end, JobEnd::Cancelled);
        EXPECT_EQ(job.KeptBytes(), keep ? Half : 0);
        EXPECT_EQ(FilesLeft(), keep ? kept : QStringList());
    }

    // A failure that is not passing (the file is gone) leaves nothing, kept part included.
    cutHalfWay();
    (void)Download(0);
    Peer.queueReply(Path, ScriptedReply::Text("no such file", 404));
    run = Download(0);
    EXPECT_EQ(run.End, JobEnd::Failed);
    EXPECT_EQ(FilesLeft(), QStringList());
}

// Every byte already on disk with its record (a whole file a job kept, or a part stopped
// between its last byte and its move into place): the size query alone decides. The same file
// is put in place without a GET; a changed one is fetched whole; a size query that stays
// without an answer keeps it, as it keeps a part; a file the server no longer has goes.
TEST_F(ResumeTest, EveryByteKeptNeedsOnlyTheSizeQuery)
{
    const Headers v1 = Validators("\"v1\"");
    struct Case {
        const char *Name;
        const char *KeptAs;          // the file's name in Temp
        ScriptedReply Head;
        JobEnd End;
        qint64 Fetched;
        QByteArray Expected;         // Game.zip afterwards
        QStringList Left;
    };
    const QStringList whole{"Game.zip", "Game.zip.part.resume"};
    const Case cases[] = {
        {"a whole file, the same on the server", "Game.zip", ScriptedReply::SizeOnly(FileBytes, v1), JobEnd::Succeeded,
         0, Version1, whole},
        {"a part holding every byte, the same on the server", "Game.zip.part", ScriptedReply::SizeOnly(FileBytes, v1),
         JobEnd::Succeeded, 0, Version1, whole},
        {"a whole file, changed on the server", "Game.zip", ScriptedReply::SizeOnly(FileBytes, Validators("\"v2\"")),
         JobEnd::Succeeded, FileBytes, Version2, whole},
        {"a part holding every byte, changed on the server", "Game.zip.part",
         ScriptedReply::SizeOnly(FileBytes, Validators("\"v2\"")), JobEnd::Succeeded, FileBytes, Version2, whole},
        {"a whole file, no answer to the size query", "Game.zip", ScriptedReply::DropConnection(), JobEnd::Failed, 0,
         Version1, whole},
        {"a whole file the server no longer has", "Game.zip", ScriptedReply::Text("gone", 404), JobEnd::Failed, 0,
         QByteArray(), QStringList()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Peer.clearRequests();
        Peer.clearQueuedReplies();
        QFile kept(Temp.filePath(c.KeptAs));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(Version1);
        kept.close();
        ASSERT_TRUE(PartialDownload::SaveRecord(Temp.filePath("Game.zip").toStdString(), {FileBytes, "\"v1\"", ""}));
        Peer.queueReply(Path, c.Head);
        Peer.setReply(Path, ScriptedReply::File(Version2, Validators("\"v2\"")));
        DownloadSettings settings = Settings(0);
        settings.KeepRecordOfWholeFile = true;
        FileDownloadJob job("Game.zip", Peer.origin() + "/files/", Temp.path(), settings);
        JobEnd end = JobEnd::Cancelled;
        StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd e, const QString &) { end = e; });

        EXPECT_EQ(end, c.End);
        EXPECT_EQ(job.FetchedBytes(), c.Fetched);
        EXPECT_EQ(Gets().size(), c.Fetched > 0 ? 1 : 0);
        EXPECT_EQ(job.KeptBytes(), c.End == JobEnd::Failed && !c.Left.isEmpty() ? FileBytes : 0);
        if (c.End == JobEnd::Succeeded) {
            EXPECT_EQ(job.Details().Received, FileBytes);
        }
        EXPECT_TRUE(Downloaded() == c.Expected) << "not the file expected";
        EXPECT_EQ(FilesLeft(), c.Left);
        PartialDownload::Forget(Temp.filePath("Game.zip").toStdString());
        QFile::remove(Temp.filePath("Game.zip"));
    }
}

TEST(PartialDownloadRecord, KeepsOnlyWhatCanGuardARange)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("Game.zip").toStdString();
    const PartValidators tagged{1000, "\"abc\"", "Tue, 15 Dec 2026 10:00:00 GMT"};
    ASSERT_TRUE(PartialDownload::SaveRecord(target, tagged));
    EXPECT_EQ(PartialDownload::LoadRecord(target), tagged);
    EXPECT_EQ(tagged.IfRange(), "\"abc\"");
    EXPECT_EQ((PartValidators{1000, "W/\"abc\"", "Tue, 15 Dec 2026 10:00:00 GMT"}.IfRange()),
              "Tue, 15 Dec 2026 10:00:00 GMT");

    // Nothing that could not guard a range, nor a value that would break the record's lines.
    for (const PartValidators &refused : {PartValidators{1000, "W/\"abc\"", ""}, PartValidators{-1, "\"abc\"", ""},
                                          PartValidators{1000, "\"a\"\nlength 5", ""}})
        EXPECT_FALSE(PartialDownload::SaveRecord(dir.filePath("other").toStdString(), refused));

    // A part counts as kept only with its record beside it.
    QFile part(dir.filePath("Game.zip.part"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.close();
    EXPECT_TRUE(PartialDownload::IsKeptForResume(dir.filePath("Game.zip.part").toStdString()));
    EXPECT_TRUE(PartialDownload::IsKeptForResume(dir.filePath("Game.zip.part.resume").toStdString()));
    EXPECT_FALSE(PartialDownload::IsKeptForResume(dir.filePath("Game.zip").toStdString()));
    PartialDownload::Forget(target);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A whole file counts as kept with its record and of the recorded length only; while a part
    // is there, the record is the part's. Released, it is no longer kept; forgotten, it goes.
    const auto write = [&](const QString &name, qint64 bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'w'));
    };
    const auto kept = [&](const char *name) { return PartialDownload::IsKeptForResume(dir.filePath(name).toStdString()); };
    write("Game.zip", 1000);
    EXPECT_FALSE(kept("Game.zip")) << "no record";
    ASSERT_TRUE(PartialDownload::SaveRecord(target, tagged));
    EXPECT_TRUE(kept("Game.zip"));
    EXPECT_TRUE(kept("Game.zip.part.resume"));
    EXPECT_EQ(PartialDownload::WholeBytes(target), 1000);
    write("Game.zip.part", 10);
    EXPECT_FALSE(kept("Game.zip")) << "the record is the part's";
    EXPECT_EQ(PartialDownload::WholeBytes(target), -1);
    ASSERT_TRUE(QFile::remove(dir.filePath("Game.zip.part")));
    write("Game.zip", 999);
    EXPECT_FALSE(kept("Game.zip")) << "not the recorded length";
    EXPECT_FALSE(kept("Game.zip.part.resume"));
    write("Game.zip", 1000);
    PartialDownload::Release(target);
    EXPECT_FALSE(kept("Game.zip"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Game.zip"});
    ASSERT_TRUE(PartialDownload::SaveRecord(target, tagged));
    PartialDownload::Forget(target);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
