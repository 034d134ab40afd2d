// The launcher's self-update through the real window, against the reference service over
// HTTPS: "Update" downloads QuorvelSetup.exe, the step verifies it, runs the verified copy
// once and exits; a refused or unstartable installer is reported, deleted and ends the job
// as a cancel does, and the launcher keeps running.
#include "library/GameJob.h"
#include "platform/TlsTrust.h"
#include "session/InstallerTrailer.h"
#include "session/InstallerVerifyJob.h"
#include "session/UpdateMarker.h"
#include "session/ui/SelfUpdate.h"
#include "tests/support/LauncherWindow.h"
#include "tests/support/ServiceProcess.h"
#include "tests/support/SignedInstaller.h"
#include "widgets/ImageWidgets.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString Announced = QStringLiteral("1.0.0.2");
const QString RefusalPrefix = QStringLiteral("Quorvel was not updated: ");
const QString StartedLine = QStringLiteral("Updating Quorvel to v1.0.0.2: the installer has started.");
constexpr int Generous = 60000; // ms; the machine may be busy

// The test installer: records the path it was started from, one line per run.
const QByteArray InstallerScript = "#!/bin/sh\nprintf '%s\\n' \"$0\" >> installer-runs.txt\n";

// A missing file reads as empty, so a test can poll for a file that the installer has yet to
// write.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The spy keeps one argument list per signal, and the console text is its first argument. The
// lines come back whole and in the order they were written.
QStringList LinesStartingWith(const QSignalSpy &lines, const QString &prefix)
{
    QStringList found;
    for (const QList<QVariant> &line : lines)
        if (line.at(0).toString().startsWith(prefix))
            found.append(line.at(0).toString());
    return found;
}
} // namespace

// One service process serves all the tests, while each test and each data row gets its own current
// folder from init(). The launcher's relative paths, such as Temp/ and installer-runs.txt,
// therefore start out empty every time. A test puts its installer on the service with serve()
// before it clicks "Update".
class SelfUpdateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedInstallersAreDeletedAndTheLauncherStays_data();
    void refusedInstallersAreDeletedAndTheLauncherStays();
    void signedInstallerRunsOnceFromItsVerifiedCopyAndTheLauncherExits();
    void installerThatCannotStartIsReportedAndTheLauncherStays();
    void failedDownloadEndsTheJobWithoutRestarting();
    void theUpdateDownloadCanBeCancelledOnTheLoginScreen();
    void nextStartReportsTheInstalledVersionOnce();

private:
    // Accepts the test's publisher key and waits until the service's announcement of another
    // launcher version has shown "Update"; false when it never does.
    bool waitForUpdateButton(TMainForm &form) const;
    // Replaces the installer that the service offers for download; init() removes it again before
    // the next test.
    void serve(const QByteArray &installer) const;
    QByteArray signedBy(const Ed25519::PrivateKey &key, const QString &version = Announced,
                        const QByteArray &keyIdOf = {}) const;

    // Lives as long as the test object, so the service keeps its origin and authority for all the
    // tests.
    std::unique_ptr<ServiceProcess> m_service;
    Ed25519::PrivateKey m_publisher = Ed25519::PrivateKey::generate();
    Ed25519::PrivateKey m_other = Ed25519::PrivateKey::generate();
    std::unique_ptr<QTemporaryDir> m_dir;
    // The current folder before init() changed it; cleanup() goes back to it.
    QString m_previous;
};

void SelfUpdateWindowTest::initTestCase()
{
    // Test mode sends the standard paths to separate test locations, away from the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    m_service = std::make_unique<ServiceProcess>();
    QVERIFY2(m_service->start(), qPrintable(m_service->lastError()));
    // The version is announced before any window opens, so each launcher started here can learn of
    // it.
    QCOMPARE(m_service->command({QStringLiteral("set-launcher-version"), Announced}), 0);
    // The launcher talks to this service and trusts its throw-away authority, as in staging.
    qputenv("QUORVEL_SERVICE_ORIGIN", m_service->origin().toUtf8());
    // Both variables are set before the trust is installed and before the first window exists.
    qputenv("QUORVEL_CA_FILE", m_service->authorityFile().toUtf8());
    const TlsTrust::LoadedTrust trust = TlsTrust::InstallProgramTrust();
    QVERIFY2(trust.problem.isEmpty(), qPrintable(trust.problem));
}

void SelfUpdateWindowTest::init()
{
    m_previous = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
    QFile::remove(m_service->downloadDir() + QStringLiteral("/QuorvelSetup.exe"));
}

void SelfUpdateWindowTest::cleanup()
{
    // The folder must be left before it is deleted, as some systems refuse to remove the current
    // folder of a running process.
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

bool SelfUpdateWindowTest::waitForUpdateButton(TMainForm &form) const
{
    form.Assets.SoundsEnabled = false;
    form.Updater->SetAcceptedPublisherKeys({PublicKeyHex(m_publisher), QString()});
    // The test program carries 1.0.0.1 (see CMakeLists.txt): the announced version is newer.
    return QTest::qWaitFor([&] { return form.StatusBar->BtnUpdate->isVisible(); }, Generous)
        && form.Status.LatestLauncherVersion == Announced;
}

// Truncating lets a test serve a second installer over the first. The file is closed on return, so
// its bytes are written out before the launcher asks for them.
void SelfUpdateWindowTest::serve(const QByteArray &installer) const
{
    QFile file(m_service->downloadDir() + QStringLiteral("/QuorvelSetup.exe"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(installer), installer.size());
}

// A non-empty keyIdOf puts that key's id in the trailer while key still makes the signature, so
// the two can disagree.
QByteArray SelfUpdateWindowTest::signedBy(const Ed25519::PrivateKey &key, const QString &version,
                                          const QByteArray &keyIdOf) const
{
    return SignedInstallerBytes(InstallerScript, key, version, LauncherProductId, keyIdOf);
}

void SelfUpdateWindowTest::refusedInstallersAreDeletedAndTheLauncherStays_data()
{
    QTest::addColumn<QByteArray>("installer");
    QTest::addColumn<QStringList>("acceptedKeys");
    const QStringList ours{PublicKeyHex(m_publisher), QString()};
    const QByteArray good = signedBy(m_publisher);
    // The trailer is the last part of the file: first the signed block, then the signature. The
    // offsets below are counted from its start.
    const qsizetype trailerStart = good.size() - InstallerTrailer::Size;
    // Works on a copy of the good installer. XOR with 1 changes whatever byte is there, so the
    // result always differs in exactly one bit.
    const auto flipped = [&](qsizetype offset) {
        QByteArray bytes = good;
        bytes[offset] = char(bytes[offset] ^ 0x01);
        return bytes;
    };

    QTest::newRow("no trailer") << InstallerScript << ours;
    // The first 10 bytes go, which is the whole "#!/bin/sh" line, while the trailer at the end
    // stays intact.
    QTest::newRow("truncated") << QByteArray(good).remove(0, 10) << ours;
    QTest::newRow("bytes inserted") << QByteArray(good).insert(12, "echo x\n") << ours;
    QTest::newRow("bytes appended") << good + "appended" << ours;
    // Offset 20 lies in the script, on the backslash of its printf format, which turns into ']'.
    QTest::newRow("payload byte changed") << flipped(20) << ours;
    QTest::newRow("signed block byte changed") << flipped(trailerStart + 40) << ours;
    // The signature starts after the block, so this changes its sixth byte.
    QTest::newRow("signature byte changed") << flipped(trailerStart + InstallerTrailer::BlockSize + 5) << ours;
    QTest::newRow("another key") << signedBy(m_other) << ours;
    // The id names an accepted key, so this row shows that a matching id is not enough without
    // that key's signature.
    QTest::newRow("another key under our key id")
        << signedBy(m_other, Announced, m_publisher.publicKey()) << ours;
    QTest::newRow("another version") << signedBy(m_publisher, QStringLiteral("1.0.0.3")) << ours;
    // The installer is the unchanged good one, so the refusal can come only from the row's key
    // list.
    QTest::newRow("no publisher key in the build") << good << QStringList{QString(), QString()};
}

void SelfUpdateWindowTest::refusedInstallersAreDeletedAndTheLauncherStays()
{
    QFETCH(QByteArray, installer);
    QFETCH(QStringList, acceptedKeys);
    serve(installer);
    LauncherWindow l;
    TMainForm &f = l.form;
    QVERIFY(waitForUpdateButton(f));
    f.Updater->SetAcceptedPublisherKeys(acceptedKeys);
    QSignalSpy lines(f.Chat, &TChatPanel::consoleLineWritten);

    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QVERIFY(f.Details->DLInfo->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!LinesStartingWith(lines, RefusalPrefix).isEmpty(), Generous);

    QCOMPARE(LinesStartingWith(lines, RefusalPrefix).size(), 1);
    QVERIFY(LinesStartingWith(lines, StartedLine).isEmpty());
    QVERIFY(f.Chat->ChatPanel->isVisible());
    QVERIFY(!f.Details->JobActive);
    QCOMPARE(int(f.Details->PendingJob()), 0);
    QVERIFY(!f.IsExiting());
    QVERIFY(f.Engine->EngineTimer.isActive());
    // The update's own folder in Temp keeps neither the refused installer nor its checked copy.
    QVERIFY(!QFile::exists(QStringLiteral("Temp/.launcher/QuorvelSetup.exe")));
    QCOMPARE(QDir(QStringLiteral("Temp/.launcher")).entryList({QStringLiteral("verified-*")}, QDir::AllEntries),
             QStringList());
    QVERIFY(!QFile::exists(QStringLiteral("installer-runs.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->DLInfo->isVisible(), Generous); // the cancel's clean-up closes the bar
}

void SelfUpdateWindowTest::signedInstallerRunsOnceFromItsVerifiedCopyAndTheLauncherExits()
{
    serve(signedBy(m_publisher));
    LauncherWindow l;
    TMainForm &f = l.form;
    QVERIFY(waitForUpdateButton(f));
    QSignalSpy lines(f.Chat, &TChatPanel::consoleLineWritten);

    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton);
    QCOMPARE(f.Details->BtnUpdateTag, 1);
    QVERIFY(f.Details->DLInfo->isVisible());
    QCOMPARE(f.Details->DLInfo->x(), int(f.width() * 0.5 - f.Details->DLInfo->width() / 2.0));
    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton); // ignored: its own job runs
    const QList<GameJob *> jobs = f.Jobs.findChildren<GameJob *>();
    QCOMPARE(jobs.size(), 1);

    // The check step shows as PendingJob 1 (seen at the job's step, however short the check is);
    // one check runs and one installer starts.
    auto checkShown = std::make_shared<bool>(false);
    QObject::connect(jobs.front(), &GameJob::stateChanged, &f,
                     [&f, checkShown] { *checkShown = *checkShown || f.Details->PendingJob() == 1; });
    QTRY_VERIFY_WITH_TIMEOUT(*checkShown, Generous);
    QTRY_VERIFY_WITH_TIMEOUT(f.IsExiting(), Generous);
    QTRY_VERIFY_WITH_TIMEOUT(f.findChildren<InstallerVerifyJob *>().isEmpty(), Generous); // every check ended
    QCOMPARE(LinesStartingWith(lines, StartedLine).size(), 1);
    QVERIFY(LinesStartingWith(lines, RefusalPrefix).isEmpty());
    QCOMPARE(f.Details->LabelGlobalSpeed->text(), QStringLiteral("Updating Quorvel..."));
    QVERIFY(f.Details->DLText1->text().isEmpty());
    QVERIFY(!f.Details->BtnCancel->isVisible());
    QVERIFY(f.AppEndTimer.isActive());
    f.AppEndTimer.stop(); // the test's event loop stays

    // The installer ran once, from the private verified copy, not from the download.
    QTRY_VERIFY_WITH_TIMEOUT(ReadFile(QStringLiteral("installer-runs.txt")).endsWith('\n'), Generous);
    const QList<QByteArray> runs = ReadFile(QStringLiteral("installer-runs.txt")).trimmed().split('\n');
    QCOMPARE(runs.size(), 1);
    QVERIFY2(runs[0].contains("/Temp/.launcher/verified-") && runs[0].endsWith("/QuorvelSetup.exe"), runs[0].constData());
}

void SelfUpdateWindowTest::installerThatCannotStartIsReportedAndTheLauncherStays()
{
    serve(SignedInstallerBytes(QByteArray(256, '\x01'), m_publisher, Announced)); // signed, but no program
    LauncherWindow l;
    TMainForm &f = l.form;
    QVERIFY(waitForUpdateButton(f));
    QSignalSpy lines(f.Chat, &TChatPanel::consoleLineWritten);

    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!LinesStartingWith(lines, RefusalPrefix).isEmpty(), Generous);
    QCOMPARE(LinesStartingWith(lines, RefusalPrefix),
             QStringList{RefusalPrefix + QStringLiteral("The installer could not be started.")});
    QVERIFY(!f.Details->JobActive);
    QCOMPARE(int(f.Details->PendingJob()), 0);
    QVERIFY(!f.IsExiting());
    QVERIFY(f.Engine->EngineTimer.isActive());
}

void SelfUpdateWindowTest::failedDownloadEndsTheJobWithoutRestarting()
{
    // Nothing served: the service answers 404, which no retry changes.
    LauncherWindow l;
    TMainForm &f = l.form;
    QVERIFY(waitForUpdateButton(f));
    QSignalSpy failures(&f, &TMainForm::downloadFailed);

    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, Generous);
    QVERIFY2(failures.at(0).at(0).toString().contains(QStringLiteral("QuorvelSetup.exe")),
             qPrintable(failures.at(0).at(0).toString()));
    QVERIFY(!f.Details->JobActive); // not started again
    QCOMPARE(int(f.Details->PendingJob()), 0);
    QVERIFY(!f.IsExiting());

    // The player can try again, and a good installer then goes through.
    serve(signedBy(m_publisher));
    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(f.IsExiting(), Generous);
    f.AppEndTimer.stop();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("installer-runs.txt")), Generous);
    QCOMPARE(failures.size(), 1);
}

void SelfUpdateWindowTest::theUpdateDownloadCanBeCancelledOnTheLoginScreen()
{
    serve(signedBy(m_publisher));
    LauncherWindow l;
    TMainForm &f = l.form;
    QVERIFY(waitForUpdateButton(f));
    QCOMPARE(int(f.ScreenState), 0);

    QTest::mouseClick(f.StatusBar->BtnUpdate, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    // Cancel sits in the re-centred bar, above the login box, and takes the click.
    QVERIFY(f.Details->BtnCancel->isVisible());
    QCOMPARE(f.Details->BtnCancel->parentWidget(), f.Details->DLInfo);
    QVERIFY2(ClickThroughWindow(f, f.Details->BtnCancel), "something lies over Cancel on the login screen");
    QVERIFY(!f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLInfo->isHidden() && !f.Details->DeleteTimer.isActive(), Generous);
    QVERIFY(f.Details->BtnCancel->isHidden());
    QTest::qWait(300);
    QVERIFY(!f.IsExiting());
    QVERIFY(!QFile::exists(QStringLiteral("installer-runs.txt")));
}

void SelfUpdateWindowTest::nextStartReportsTheInstalledVersionOnce()
{
    const struct {
        QByteArray marker;
        QString line;
    } cases[] = {
        {"1.0.0.2\n", QStringLiteral("Quorvel was updated to v1.0.0.2.")},
        {"not a version\n", QStringLiteral("Quorvel was updated.")},
    };
    for (const auto &c : cases) {
        QFile marker(QLatin1String(UpdateMarker::FileName));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(c.marker);
        marker.close();
        {
            LauncherWindow l;
            QSignalSpy lines(l.form.Chat, &TChatPanel::consoleLineWritten);
            QTRY_VERIFY_WITH_TIMEOUT(!LinesStartingWith(lines, QStringLiteral("Quorvel was updated")).isEmpty(),
                                     Generous);
            QCOMPARE(LinesStartingWith(lines, QStringLiteral("Quorvel was updated")), QStringList{c.line});
            QVERIFY(!QFile::exists(QLatin1String(UpdateMarker::FileName)));
        }
    }
}

QTEST_MAIN(SelfUpdateWindowTest)
#include "SelfUpdateWindowTest.moc"
