// The asynchronous verification: off the calling thread, one report per job.
#include "SignedInstallerFixture.h"

#include "session/InstallerVerifyJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Runs the job to its end and collects every report it makes; fails after a generous limit.
QList<InstallerVerification> runToEnd(InstallerVerifyJob &job)
{
    QList<InstallerVerification> reports;
    QEventLoop loop;
    QObject::connect(&job, &InstallerVerifyJob::finished, &loop, [&](JobEnd end, const QString &message) {
        // The end and its message follow the verification.
        EXPECT_EQ(end, job.Result().accepted() ? JobEnd::Succeeded : JobEnd::Failed);
        EXPECT_EQ(message, job.Result().message);
        reports.append(job.Result());
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    job.start();
    job.start();  // a second start does nothing
    loop.exec();
    // Let anything still queued arrive, so a second report would be seen.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return reports;
}

} // namespace

class InstallerVerifyJobTest : public SignedInstallerFixture {};

TEST_F(InstallerVerifyJobTest, VerifiesOnAWorkerThreadAndReportsOnce)
{
    writeDownload(sign(payload, publisherKey));
    std::atomic<QThread *> verifyingThread = nullptr;
    InstallerVerifyRequest req = request();
    req.afterSignatureCheck = [&] { verifyingThread = QThread::currentThread(); };
    InstallerVerifyJob job(req);

    const QList<InstallerVerification> reports = runToEnd(job);

    ASSERT_EQ(reports.size(), 1);
    ASSERT_TRUE(reports[0].accepted()) << reports[0].message.toStdString();
    EXPECT_EQ(readFile(reports[0].verifiedCopyPath), payload);
    EXPECT_NE(verifyingThread.load(), nullptr);
    EXPECT_NE(verifyingThread.load(), QThread::currentThread());
    EXPECT_TRUE(job.IsFinished());
}

TEST_F(InstallerVerifyJobTest, ReportsARefusalOnceAndDeletesTheDownload)
{
    writeDownload(sign(payload, otherKey));
    InstallerVerifyJob job(request());

    const QList<InstallerVerification> reports = runToEnd(job);

    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].refusal, InstallerRefusal::UnknownKey);
    EXPECT_FALSE(QFile::exists(downloadPath()));
}
