// A download continued against real servers: the reference service and nginx (a server no one
// here wrote), each on loopback with throw-away certificates. Their own ETag, Last-Modified and
// If-Range rules decide whether the rest or the whole file comes.
#include "download/FileDownloadJob.h"
#include "PatternBytes.h"
#include "download/PartialDownload.h"
#include "download/TransferRequest.h"
#include "tests/support/ServiceProcess.h"
#include "tests/support/StartAndWait.h"
#include "tests/support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// An odd length, so the kept half is rounded down: 3145851 / 2 = 1572925 bytes, an offset that
// falls on no block boundary.
constexpr qint64 FileBytes = 3 * 1024 * 1024 + 123;

// Every seed gives the same length, so a changed file cannot be told from the old one by its size,
// only by its validators.
QByteArray Content(char seed)
{
    return PatternBytes(FileBytes, seed);
}

// False if the file cannot be opened or takes fewer bytes than given. Older content is dropped, so
// a shorter file leaves no tail behind.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A server that serves the files of one folder below /download/ over HTTPS.
class FileServer {
public:
    virtual ~FileServer() = default;
    // Has to succeed before the addresses and paths below are used; the nginx port, for one, is
    // chosen in it.
    virtual QString Start() = 0; // an error text, empty when it serves
    virtual QString Folder() const = 0;
    virtual QString BaseUrl() const = 0;
    virtual QString AuthorityFile() const = 0;
};

class ReferenceService : public FileServer {
public:
    QString Start() override
    {
        if (!Service.ready() || !Service.start())
            return Service.lastError();
        // mkpath() also succeeds when the folder is already there.
        return QDir().mkpath(Folder()) ? QString() : QStringLiteral("no download folder");
    }
    QString Folder() const override { return Service.downloadDir(); }
    QString BaseUrl() const override { return Service.origin() + "/download/"; }
    QString AuthorityFile() const override { return Service.authorityFile(); }

private:
    ServiceProcess Service;
};

class Nginx : public FileServer {
public:
    // Asks nginx to end and kills it if it is still running after ten seconds. The last wait makes
    // sure the process is gone before the members are destroyed and its folder is removed.
    ~Nginx() override
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.terminate();
            if (!Process.waitForFinished(10000))
                Process.kill();
            Process.waitForFinished(10000);
        }
    }

    // Writes certificates and configuration into the temporary folder, starts nginx on a free port
    // and returns once it accepts a connection. Each failing step returns its own text, which
    // SetUp reports.
    QString Start() override
    {
        // With a list of folders given, findExecutable() searches only those and not PATH. The
        // sbin folders are named because an ordinary user's PATH often lacks them.
        const QString program = QStandardPaths::findExecutable(
            "nginx", QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                         << "/usr/sbin" << "/usr/bin" << "/sbin");
        if (program.isEmpty())
            return QStringLiteral("nginx is not installed (scripts/install-deps.sh installs it)");
        const TestCertificates certificates = MakeTestCertificates();
        if (!QDir().mkpath(Folder()) || !WriteFile(Dir.filePath("ca.pem"), certificates.authorityPem)
            || !WriteFile(Dir.filePath("server.pem"), certificates.serverPem)
            || !WriteFile(Dir.filePath("server.key"), certificates.serverKeyPem))
            return QStringLiteral("the server's files cannot be written");
        Port = FreePort();
        const QString d = Dir.path();
        // Without daemon and master process nginx stays the one process that QProcess started, so
        // ending that ends the server. All its paths lie in the temporary folder, so it needs no
        // rights to the system's own. The root plus the location gives www/download, which is what
        // Folder() returns.
        const QString config = QStringLiteral(
            "daemon off; master_process off; worker_processes 1;\n"
            "pid %1/nginx.pid; error_log %1/error.log;\n"
            "events { worker_connections 64; }\n"
            "http {\n"
            "  access_log off;\n"
            "  client_body_temp_path %1/body; proxy_temp_path %1/proxy; fastcgi_temp_path %1/fastcgi;\n"
            "  uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
            "  server {\n"
            "    listen 127.0.0.1:%2 ssl;\n"
            "    ssl_certificate %1/server.pem; ssl_certificate_key %1/server.key;\n"
            "    location /download/ { root %1/www; }\n"
            "  }\n"
            "}\n").arg(d).arg(Port);
        if (!WriteFile(Dir.filePath("nginx.conf"), config.toUtf8()))
            return QStringLiteral("the configuration cannot be written");
        // Puts stderr into the same stream, so that the error text at the end contains what nginx
        // printed there.
        Process.setProcessChannelMode(QProcess::MergedChannels);
        // -e names the error log for the time before the configuration is read, so early errors
        // also land in the temporary folder.
        Process.start(program, {"-e", d + "/error.log", "-p", d, "-c", d + "/nginx.conf"});
        if (!Process.waitForStarted(10000))
            return QStringLiteral("nginx did not start: ") + Process.errorString();
        // A started process does not mean an open port, so the port is probed until it answers. A
        // refused connection returns at once, hence the pause after each try.
        for (int i = 0; i < 300; ++i) { // up to 30 s on a busy machine
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", Port);
            if (probe.waitForConnected(100))
                return {};
            // If nginx has already exited, for example over its configuration, more waiting is
            // useless and the log is reported right away.
            if (Process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        QFile log(Dir.filePath("error.log"));
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("nginx does not listen: ") + QString::fromUtf8(Process.readAll() + log.readAll());
    }
    QString Folder() const override { return Dir.filePath("www/download"); }
    QString BaseUrl() const override { return QStringLiteral("https://127.0.0.1:%1/download/").arg(Port); }
    QString AuthorityFile() const override { return Dir.filePath("ca.pem"); }

private:
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
    // releases the port for nginx.
    static quint16 FreePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Declared before Process and so destroyed after it: the folder outlives the process that
    // writes into it.
    QTemporaryDir Dir;
    QProcess Process;
    quint16 Port = 0;
};

// One request's reply and body size, for asking the server directly.
struct Collected : TransferRequest::Observer {
    ReplyHeaders Reply;
    qint64 Bytes = 0;
    // Returning true lets the transfer go on, here and in the two callbacks below.
    bool OnReply(const ReplyHeaders &reply) override
    {
        Reply = reply;
        return true;
    }
    // Only the number of bytes is kept; the tests that use this compare sizes and headers, not
    // content.
    bool OnData(const char *, std::size_t size) override
    {
        Bytes += qint64(size);
        return true;
    }
    bool OnTick() override { return true; }
};

// Each test runs once per server name given at the end of the file, with a server and a target
// folder of its own.
class RealServerResumeTest : public ::testing::TestWithParam<const char *> {
protected:
    std::unique_ptr<FileServer> Server;
    QTemporaryDir Temp;
    // Built from Temp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    QString Target = Temp.filePath("Game.zip");

    void SetUp() override
    {
        if (QString(GetParam()) == "nginx")
            Server = std::make_unique<Nginx>();
        else
            Server = std::make_unique<ReferenceService>();
        const QString error = Server->Start();
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start is reported once, with its reason.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    DownloadSettings Settings() const
    {
        DownloadSettings settings;
        settings.ExtraCaFile = Server->AuthorityFile();
        settings.StallTimeout = 60s;
        // With no retries, a first try that goes wrong ends the job and cannot be hidden by a
        // second that works.
        settings.MaxRetries = 0;
        return settings;
    }

    QString Url() const { return Server->BaseUrl() + "Game.zip"; }

    // Sends one request without a job, to see the server's own answer. The offset and the If-Range
    // value apply to GET only; `bytes`, if given, receives the size of the body. Code 0 means that
    // curl finished the transfer, whatever the HTTP status.
    ReplyHeaders Ask(const char *method, qint64 offset = 0, const std::string &ifRange = {}, qint64 *bytes = nullptr)
    {
        TransferRequest request(Url(), Settings());
        Collected collected;
        const TransferRequest::Result result =
            QByteArray(method) == "HEAD" ? request.Head(collected) : request.Get(collected, offset, ifRange);
        EXPECT_EQ(result.CurlCode, 0) << result.ErrorText.toStdString();
        if (bytes)
            *bytes = collected.Bytes;
        return result.Reply;
    }

    // Puts the file in the server's folder with a chosen modification time. Last-Modified counts
    // whole seconds and nginx builds its ETag from time and size, so two files of equal length
    // written within one second could otherwise look the same.
    void Publish(const QByteArray &content, int mtimeSeconds)
    {
        const QString path = Server->Folder() + "/Game.zip";
        ASSERT_TRUE(WriteFile(path, content));
        // The first entry is the access time, the second the modification time; the zeros are the
        // nanoseconds.
        const struct timespec times[2] = {{mtimeSeconds, 0}, {mtimeSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0), 0);
    }

    // The first half already downloaded, kept with the validators the server gives now.
    void KeepHalf(const QByteArray &content)
    {
        // The validators come from the server's present reply, so the matching file must be
        // published before this is called.
        const ReplyHeaders head = Ask("HEAD");
        ASSERT_TRUE(PartialDownload::SaveRecord(Target.toStdString(), PartValidators::FromReply(head)))
            << "the server gave no validator";
        // The .part name beside the target is where the job looks for bytes to continue from;
        // 1572925 of them are kept.
        ASSERT_TRUE(WriteFile(Target + ".part", content.left(FileBytes / 2)));
    }

    struct Ended {
        // Starts as Failed, so a job that never reports its end cannot count as a success.
        JobEnd End = JobEnd::Failed;
        QString Message;
        DownloadProgress Last;
    };
    Ended Download()
    {
        FileDownloadJob job("Game.zip", Server->BaseUrl(), Temp.path(), Settings());
        Ended ended;
        StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd end, const QString &message) {
            ended.End = end;
            ended.Message = message;
        });
        ended.Last = job.Details();
        return ended;
    }

    // An unreadable file gives an empty array, which differs from either content and so fails the
    // comparison.
    QByteArray Downloaded() const
    {
        QFile file(Target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(RealServerResumeTest, TheRestOfTheSameFileOrTheWholeChangedOne)
{
    const QByteArray first = Content('a'), second = Content('b');
    Publish(first, 1700000000);

    // The same file: only the rest is fetched, exactly after the kept half.
    KeepHalf(first);
    Ended ended = Download();
    ASSERT_EQ(ended.End, JobEnd::Succeeded) << ended.Message.toStdString();
    // Proves that the job did continue: fetching the whole file again would give the same content,
    // but with ResumedFrom at 0.
    EXPECT_EQ(ended.Last.ResumedFrom, FileBytes / 2);
    EXPECT_TRUE(Downloaded() == first) << "the continued file is not the server's";
    // Neither the .part file nor the record of validators may remain once the file is complete.
    EXPECT_EQ(QDir(Temp.path()).entryList(QDir::Files), QStringList{"Game.zip"});

    // The file changed on the server since the half was kept: the whole new file, no splice.
    QFile::remove(Target);
    // The order matters: the half and its validators are taken from the first file, and only then
    // does the second replace it on the server, so the record no longer fits.
    KeepHalf(first);
    Publish(second, 1700000100);
    ended = Download();
    ASSERT_EQ(ended.End, JobEnd::Succeeded) << ended.Message.toStdString();
    // Starting from 0 shows that the kept half was given up, even though the new file has the same
    // length.
    EXPECT_EQ(ended.Last.ResumedFrom, 0);
    EXPECT_TRUE(Downloaded() == second) << "a changed file was spliced onto the old half";
}

// The server's own If-Range rule, which guards a file that changes between the size query
// and the transfer.
TEST_P(RealServerResumeTest, IfRangeGivesTheRestOnlyWhileTheValidatorHolds)
{
    Publish(Content('a'), 1700000000);
    const ReplyHeaders head = Ask("HEAD");
    const PartValidators validators = PartValidators::FromReply(head);
    // Without range support or a usable validator the cases below would say nothing about
    // If-Range, so the test ends here.
    ASSERT_TRUE(head.AcceptsRanges);
    ASSERT_TRUE(validators.AllowResume());
    // Positions count from 0 and the last one is included, so the range reads bytes
    // 1000-3145850/3145851.
    const std::string rest = "bytes 1000-" + std::to_string(FileBytes - 1) + "/" + std::to_string(FileBytes);

    struct Case {
        const char *Name;
        std::string IfRange;
        long Status;
        qint64 Bytes;
    } const cases[] = {
        {"the file's ETag", head.ETag, 206, FileBytes - 1000},
        {"the file's date", head.LastModified, 206, FileBytes - 1000},
        {"an ETag the file no longer has", "\"0-0\"", 200, FileBytes},
        {"a date the file no longer has", "Thu, 01 Jan 2004 00:00:00 GMT", 200, FileBytes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        qint64 bytes = 0;
        const ReplyHeaders reply = Ask("GET", 1000, c.IfRange, &bytes);
        EXPECT_EQ(reply.HttpStatus, c.Status);
        EXPECT_EQ(bytes, c.Bytes);
        // A 200 reply carries the whole file and no Content-Range, so the header must be empty
        // there.
        EXPECT_EQ(reply.ContentRange, c.Status == 206 ? rest : std::string());
    }
}

// SetUp compares only with nginx, so the other name selects the reference service. The names also
// become the endings of the test names.
INSTANTIATE_TEST_SUITE_P(Servers, RealServerResumeTest, ::testing::Values("service", "nginx"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
