// The game library in the real main window, offscreen: install, My Games, update, delete,
// cancel and every failure, against the reference service with the demo content, and the
// misbehaving server for broken transfers. Each test runs in a fresh current folder.
#include "MisbehavingServer.h"
#include "ZipFixture.h"
#include "tests/support/ScriptedHttpsPeer.h"
#include "tests/support/ServiceProcess.h"

#include "catalog/FreeSpace.h"
#include "download/PartialDownload.h"
#include "library/ui/LibraryTexts.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/LauncherWindow.h"
#include "widgets/ImageWidgets.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QVariantAnimation>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>

// Lets a QVariant carry the entry list, which the data table of the refused archives needs for its
// column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<ZipEntrySpec>)

namespace {
constexpr int JobTimeoutMs = 120000; // generous: the machine may be busy

// Logged in as the session code leaves it, with the versions the demo service announces and
// room on the disk. No status requests go out: the fixture's session is not one the service
// knows, and a status time-out or "LO|" would end it in the middle of a long job.
struct LoggedInLauncher : LauncherWindow {
    explicit LoggedInLauncher(const TGameCatalog &catalog = GameCatalog()) : LauncherWindow(catalog)
    {
        form.Session.stop();
        form.Details->FreeBytesQuery = [] { return std::int64_t(1) << 50; };
        form.LoggedIn = true;
        form.SessionEMail = QStringLiteral("alice@example.com");
        form.SessionPassword = QStringLiteral("open sesame");
        for (GameId id : GameId::All()) {
            const QByteArray &folder = form.Catalog[id].FolderName;
            form.Status.ServerVersion[id] = folder == "StarfallDrift"   ? "1.1.0.0"
                                          : folder == "PocketPlanets" ? "NoVer"
                                                                      : "1.0.0.0";
        }
        form.Shop->SetShopPage(1);
        form.Shop->CountShopGames();
        form.ScreenState = 3;
        form.ShowScreen();
    }
};

std::int16_t RowOf(const char *folder)
{
    return std::int16_t(GameOf(folder).Row());
}

// What the window's installations found of the game of `row` at their last scan.
const Installation &InstalledOf(const TMainForm &form, std::int16_t row)
{
    return form.Installs.Of(GameAt(row));
}

// The shipped catalog with the game in `folder` downloaded as `archive`.
TGameCatalog ArchiveNamed(const char *folder, const QByteArray &archive)
{
    return CatalogWith(GameOf(folder), [&](GameEntry &game) { game.ArchiveName = archive; });
}

QString LastConsoleLine(const TMainForm &form)
{
    return form.Chat->ChatAll->document()->lastBlock().text();
}

QString ProgramOf(std::int16_t row)
{
    const GameEntry &entry = GameCatalog()[GameAt(row)];
    return QStringLiteral("Games/%1/%2").arg(QString::fromLatin1(entry.FolderName), QString::fromLatin1(entry.ExeName));
}

// Every distinct text the bar's status line showed, in order, sampled before every event the
// application handles: a text one event sets and the next replaces is seen too, however
// quickly the two follow each other. The timer keeps events coming while a job runs.
class StatusRecorder : public QObject {
public:
    explicit StatusRecorder(QLabel *label) : m_label(label)
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] { sample(); });
        m_timer.start(1);
    }
    ~StatusRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList seen()
    {
        sample();
        return m_seen;
    }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        sample();
        return false;
    }

private:
    void sample()
    {
        const QString text = m_label->text();
        if (!text.isEmpty() && (m_seen.isEmpty() || m_seen.last() != text))
            m_seen << text;
    }

    // Not owned. The tests declare the recorder after the launcher, so it is destroyed before the
    // label is.
    QLabel *m_label;
    QTimer m_timer;
    QStringList m_seen;
};

// The job has ended: nothing pending, nothing running, the bar down.
// Row's archive as a server with ranges serves it, under its own name on the peer; the
// window's downloads then come from the peer.
QByteArray ServeGameFromPeer(TMainForm &f, ScriptedHttpsPeer &peer, std::int16_t row, quint32 seed)
{
    const GameEntry &game = f.Catalog[GameAt(row)];
    const QByteArray name = game.ArchiveName;
    f.Details->DownloadBaseUrl = peer.origin() + QStringLiteral("/files/");
    qputenv("QUORVEL_CA_FILE", peer.authorityFile().toUtf8());
    QByteArray noise(2 * 1024 * 1024, '\0');
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    ZipFixture::Write(QStringLiteral("made.zip"), {{game.ExeName.constData(), noise, {}, true}});
    QFile made(QStringLiteral("made.zip"));
    if (!made.open(QIODevice::ReadOnly))
        return {};
    const QByteArray archive = made.readAll();
    made.remove();
    peer.setReply("/files/" + name, ScriptedReply::ServedFile(archive, {{"ETag", "\"v1\""}}));
    return archive;
}

bool JobEnded(const TMainForm &f)
{
    return !f.Details->JobActive && f.Details->PendingJob() == 0 && f.Details->DownloadIdle && !f.Details->TempFolderBusy() && f.Details->DLInfo->isHidden();
}
} // namespace

class LibraryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void installPlaysInMyGamesUpdatesAndDeletes();
    void cancelDuringTheDownloadLeavesNothing();
    void cancelStaysOfferedAfterEveryScreenChange_data();
    void cancelStaysOfferedAfterEveryScreenChange();
    void duringADownloadOtherJobsAreRefusedAndALogoutHoldsIt();
    void aLogoutKeepsTheDownloadAndTheNextInstallContinuesIt();
    void pauseAndResumeByTheirButtons();
    void anInstallWhileAnotherRunsIsQueuedAndCancelTakesItOut();
    void anUpdateWhileAnotherRunsIsQueuedAndADeleteTakesItsPlace();
    void aWholeArchiveKeptAtTheStartIsInstalledWithoutAFetch();
    void aFailedDownloadEndsTheJobAndOffersInstallAgain_data();
    void aFailedDownloadEndsTheJobAndOffersInstallAgain();
    void aLostConnectionIsRetriedUntilCancel();
    void aRefusedArchiveLeavesNoGame_data();
    void aRefusedArchiveLeavesNoGame();
    void aFailedUpdateKeepsTheOldGame();
    void installIsRefusedWithoutEnoughFreeSpace();
    void anArchiveLargerThanTheCatalogSaysNeedsRoomForItsRealSize();
    void staleStagingFoldersAreRemovedAtStart();
    void progressTextsOfTheEdgeCases_data();
    void progressTextsOfTheEdgeCases();
    void playStartsTheProgramWithItsArguments_data();
    void playStartsTheProgramWithItsArguments();
    void searchClearAndTheHintOfAnEmptySlot();
    void verifyFindsTheDamageAndRepairMendsIt();
    void deleteKeepsThePlayersFilesWhenTheyAreKept_data();
    void deleteKeepsThePlayersFilesWhenTheyAreKept();

private:
    // Presses Install of Tidewater Tales served as the misbehaving server's slow file (4 MiB in
    // small blocks, a few seconds) in a window made with SlowTidewater(); its row.
    std::int16_t StartSlowInstall(TMainForm &f);
    static TGameCatalog SlowTidewater() { return ArchiveNamed("TidewaterTales", "slow"); }

    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<MisbehavingServer> m_misbehaving;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

void LibraryWindowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A logout shows the login screen, whose advertisement may start the web engine, which
    // refuses its sandbox as root.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    m_service = std::make_unique<ServiceProcess>();
    QVERIFY2(m_service->lastError().isEmpty(), qPrintable(m_service->lastError()));
    QProcess demo;
    demo.start(TestSourceDir() + QStringLiteral("/scripts/make-demo-content.sh"),
               {m_service->dataDir(), TestBinDir(), QStringLiteral("1.0.0.1")});
    QVERIFY(demo.waitForFinished(120000));
    QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
    QVERIFY2(m_service->start(), qPrintable(m_service->lastError()));
    m_misbehaving = std::make_unique<MisbehavingServer>();
    qputenv("QUORVEL_SERVICE_ORIGIN", m_service->origin().toUtf8());
}

void LibraryWindowTest::init()
{
    qputenv("QUORVEL_CA_FILE", m_service->authorityFile().toUtf8());
    m_previous = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void LibraryWindowTest::cleanup()
{
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

void LibraryWindowTest::installPlaysInMyGamesUpdatesAndDeletes()
{
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("StarfallDrift"); // the service announces 1.1.0.0; the archive holds 1.0.0.0
    const GameEntry &game = f.Catalog[GameAt(row)];
    f.OpenGameDetails(row);
    QCOMPARE(int(f.ScreenState), 10);
    QVERIFY(f.Details->BtnInstall->isVisible());
    QVERIFY(!f.Details->BtnPlay->isVisible());

    StatusRecorder status(f.Details->LabelGlobalSpeed);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QVERIFY(!f.Details->BtnInstall->isVisible());
    QVERIFY(f.Details->BtnCancel->isVisible());
    QVERIFY(f.Details->DLInfo->isVisible());
    QCOMPARE(f.Details->BtnUpdateTag, 2);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(status.seen().contains(QStringLiteral("Installing:   Starfall Drift...")));
    QVERIFY(f.Details->BtnCancel->isHidden());

    // Installed, executable, in My Games; the newer version on the service puts Play in Update mode.
    QVERIFY(QFileInfo(ProgramOf(row)).isExecutable());
    QVERIFY(!QFileInfo::exists(QStringLiteral("Temp")));
    QVERIFY(InstalledOf(f, row).Installed);
    QCOMPARE(InstalledOf(f, row).Version, QByteArray("1.0.0.0"));
    QCOMPARE(f.MyGames->InstalledCount, 1u);
    QCOMPARE(f.MyGames->MyGamesPage(), 1u);
    QVERIFY(f.Details->BtnPlay->isVisible() && f.Details->BtnDelete->isVisible() && !f.Details->BtnInstall->isVisible());
    QCOMPARE(f.Details->BtnPlayTag, 2);
    QCOMPARE(f.Details->StepNumber(), std::uint16_t(1));
    f.Menu->BtnMyGamesClick();
    QCOMPARE(f.MyGames->Cards->Texts[0]->text(), game.Title);
    QVERIFY(f.MyGames->Cards->Texts[1]->text().isEmpty());

    // Update: the update archive replaces the program; the game is then up to date.
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnPlay, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(status.seen().contains(QStringLiteral("Updating   Starfall Drift...")));
    QCOMPARE(InstalledOf(f, row).Version, QByteArray("1.1.0.0"));
    QCOMPARE(f.Details->BtnPlayTag, 1);
    QVERIFY(QFileInfo(ProgramOf(row)).isExecutable());

    // Delete: the bar runs over DeleteTicks x 15 ms, the folder goes, back to the screen before.
    // Delete asks first; Cancel keeps the game, OK removes it.
    f.PreviousScreen = 2;
    QTest::mouseClick(f.Details->BtnDelete, Qt::LeftButton);
    QVERIFY(l.message.isVisible() && l.message.IsAsking());
    QCOMPARE(l.message.CreditsTxt->text(), DeleteQuestionText(game.Title));
    QVERIFY(l.message.CancelAskBtn->isVisible());
    QTest::mouseClick(l.message.CancelAskBtn, Qt::LeftButton);
    QVERIFY(!l.message.isVisible());
    QTest::qWait(200);
    QVERIFY(!f.Details->JobActive);
    QCOMPARE(f.Details->PendingJob(), std::uint16_t(0));
    QVERIFY(QFileInfo(ProgramOf(row)).isExecutable());
    QTest::mouseClick(f.Details->BtnDelete, Qt::LeftButton);
    QTest::mouseClick(l.message.OKAboutBtn, Qt::LeftButton);
    QVERIFY(!l.message.isVisible());
    QCOMPARE(f.Details->PendingJob(), std::uint16_t(3));
    QTRY_COMPARE_WITH_TIMEOUT(f.Details->ProgressBarDownload->max(), float(game.DeleteTicks * 15), JobTimeoutMs);
    QVERIFY(!f.Details->BtnCancel->isVisible()); // a delete cannot be cancelled: no Cancel left over
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(status.seen().contains(QStringLiteral("Deleting   Starfall Drift...")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/StarfallDrift")));
    QVERIFY(!InstalledOf(f, row).Installed);
    QCOMPARE(f.MyGames->InstalledCount, 0u);
    QCOMPARE(int(f.ScreenState), 2);
}

std::int16_t LibraryWindowTest::StartSlowInstall(TMainForm &f)
{
    const std::int16_t row = RowOf("TidewaterTales");
    f.Details->DownloadBaseUrl = m_misbehaving->BaseUrl();
    qputenv("QUORVEL_CA_FILE", MisbehavingServer::CaFile().toUtf8());
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    return row;
}

void LibraryWindowTest::cancelDuringTheDownloadLeavesNothing()
{
    LoggedInLauncher l(SlowTidewater());
    TMainForm &f = l.form;
    const std::int16_t row = StartSlowInstall(f);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLText1->text().contains(QStringLiteral("Downloaded: (")), JobTimeoutMs);
    QVERIFY(f.Details->LabelGlobalSpeed->text().startsWith(QStringLiteral("Downloading:      Tidewater Tales")));
    QVERIFY(QFileInfo::exists(QStringLiteral("Temp")));

    // On Home the bar, with its Cancel, lies above the home panel.
    f.Menu->BtnHomeClick();
    QVERIFY(f.Details->DLInfo->isVisible());
    QVERIFY2(ClickThroughWindow(f, f.Details->BtnCancel), "something lies over Cancel on Home");
    QVERIFY(!f.Details->JobActive);
    QVERIFY(f.Details->DownloadIdle);
    QVERIFY(f.Details->DeleteTimer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(f.Details->BtnCancel->isHidden());
    f.OpenGameDetails(row);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Temp")), JobTimeoutMs);
    QVERIFY(f.Details->BtnInstall->isVisible());
    // No hand-over and no restart afterwards.
    QTest::qWait(600);
    QCOMPARE(f.Details->PendingJob(), std::uint16_t(0));
    QVERIFY(!f.Details->JobActive);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Temp")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/TidewaterTales")));
}

// My Games, Back and another game's details each rescan the games, which takes the bar down
// on the way; the bar that comes back brings its Cancel, and Cancel still stops the download.
void LibraryWindowTest::cancelStaysOfferedAfterEveryScreenChange_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("My Games") << 0;
    QTest::newRow("Back") << 1;
    QTest::newRow("another game's details") << 2;
    QTest::newRow("My Games, Back, another game's details, Home") << 3;
}

void LibraryWindowTest::cancelStaysOfferedAfterEveryScreenChange()
{
    QFETCH(int, step);
    LoggedInLauncher l(SlowTidewater());
    TMainForm &f = l.form;
    StartSlowInstall(f);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLText1->text().contains(QStringLiteral("Downloaded: (")), JobTimeoutMs);

    const std::vector<std::function<void()>> changes = {
        [&] { f.Menu->BtnMyGamesClick(); },
        [&] { f.BtnBackClick(); },
        [&] { f.OpenGameDetails(RowOf("StarfallDrift")); },
    };
    const auto change = [&](std::size_t which) {
        changes[which]();
        QVERIFY2(f.Details->DLInfo->isVisible() && f.Details->BtnCancel->isVisible(), qPrintable(QString::number(which)));
    };
    if (step < 3) {
        change(std::size_t(step));
    } else {
        for (std::size_t which = 0; which < changes.size(); ++which)
            change(which);
        f.Menu->BtnHomeClick();
    }
    QVERIFY(f.Details->BtnCancel->isVisible());
    QVERIFY2(ClickThroughWindow(f, f.Details->BtnCancel), "something lies over Cancel");
    QVERIFY(!f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(f.Details->BtnCancel->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Temp")), JobTimeoutMs);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/TidewaterTales")));
}

void LibraryWindowTest::duringADownloadOtherJobsAreRefusedAndALogoutHoldsIt()
{
    LoggedInLauncher l(SlowTidewater());
    TMainForm &f = l.form;
    const std::int16_t row = StartSlowInstall(f);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLText1->text().contains(QStringLiteral("Downloaded: (")), JobTimeoutMs);
    // One job at a time: Delete, and Play in its update mode, are refused with a word.
    f.Details->BtnDeleteClick();
    QCOMPARE(LastConsoleLine(f), QString(DeleteRefusedDuringJobText));
    f.Details->BtnPlayTag = 2;
    f.Details->BtnPlayClick(); // the same game's update: its job is the one running
    QCOMPARE(LastConsoleLine(f), QString(JobOfGameRunningText));
    QVERIFY(f.Details->JobActive);
    // The service's forced logout takes the same way as the button: the download stops and
    // stays listed, held for the next login; nothing of it shows on the login screen.
    f.SessionControl->LogOutBtnClick();
    const JobKey key = JobKey::OfGame(GameAt(row), f.Catalog[GameAt(row)]);
    QTRY_VERIFY_WITH_TIMEOUT(f.Jobs.JobOf(key) == nullptr, JobTimeoutMs);
    QCOMPARE(f.Jobs.StateOf(key), QueuedJobState::Queued);
    QCOMPARE(f.Jobs.Running(), nullptr);
    QVERIFY(!f.Details->JobActive);
    QVERIFY(f.Details->BtnCancel->isHidden());
    QVERIFY(f.Details->BtnPause->isHidden());
    QVERIFY(f.Details->DLInfo->isHidden());
    QCOMPARE(int(f.ScreenState), 0);
}

// The connection drops half-way: the bar says so instead of a falling speed; the logout that
// follows (the service ended the session) keeps what arrived and holds the job, and the next
// login continues it by itself, fetching only the rest.
void LibraryWindowTest::aLogoutKeepsTheDownloadAndTheNextInstallContinuesIt()
{
    ScriptedHttpsPeer peer;
    LoggedInLauncher l(ArchiveNamed("ClockworkHollow", "Game.zip"));
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("ClockworkHollow");
    const GameEntry &game = f.Catalog[GameAt(row)];
    f.Details->DownloadBaseUrl = peer.origin() + QStringLiteral("/files/");
    qputenv("QUORVEL_CA_FILE", peer.authorityFile().toUtf8());
    QByteArray noise(3 * 1024 * 1024, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    ZipFixture::Write(QStringLiteral("made.zip"), {{game.ExeName.constData(), noise, {}, true}});
    QFile made(QStringLiteral("made.zip"));
    QVERIFY(made.open(QIODevice::ReadOnly));
    const QByteArray archive = made.readAll();
    made.remove();
    const qint64 half = archive.size() / 2;
    const ScriptedReply::Headers validators{{"ETag", "\"v1\""}, {"Accept-Ranges", "bytes"}};
    const QByteArray path = "/files/Game.zip";
    // Each install asks for the archive's end first (its extraction runs beside the download).
    const qint64 endFrom = archive.size() - 66 * 1024;
    const QByteArray wholeRange = "/" + QByteArray::number(archive.size());
    const auto serveEnd = [&] {
        peer.queueReply(path, ScriptedReply::SizeOnly(archive.size(), validators));
        peer.queueReply(path, ScriptedReply::Range(archive, endFrom,
                                                   "bytes " + QByteArray::number(endFrom) + "-"
                                                       + QByteArray::number(archive.size() - 1) + wholeRange,
                                                   validators));
    };
    serveEnd();
    peer.queueReply(path, ScriptedReply::SizeOnly(archive.size(), validators));
    peer.queueReply(path, ScriptedReply::File(archive, validators, half));
    peer.queueReply(path, ScriptedReply::NoReply()); // the retry's size query waits

    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.Details->DLText2->text(), QStringLiteral("Connection lost, retrying..."), JobTimeoutMs);
    QCOMPARE(f.Details->DLText3->text(), QStringLiteral("Remain: -:-- min."));
    QVERIFY2(f.Details->DLText1->text().endsWith(QStringLiteral("Downloaded: (1.5 MB)")), qPrintable(f.Details->DLText1->text()));
    QVERIFY2(f.Details->LabelGlobalSpeed->text().startsWith(QStringLiteral("Downloading:")), qPrintable(f.Details->LabelGlobalSpeed->text()));

    f.SessionControl->LogOutBtnClick();
    const JobKey key = JobKey::OfGame(GameAt(row), game);
    QTRY_VERIFY_WITH_TIMEOUT(f.Jobs.JobOf(key) == nullptr, JobTimeoutMs); // held, its download stopped
    QCOMPARE(f.Jobs.StateOf(key), QueuedJobState::Queued);
    // In the game's own folder of Temp.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(QStringLiteral("Temp/") + QString::fromLatin1(game.FolderName)).entryList(QDir::Files),
                              (QStringList{"Game.zip.part", "Game.zip.part.resume"}), JobTimeoutMs);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/ClockworkHollow")));

    // Logged in again: Install continues from the kept half.
    peer.clearQueuedReplies();
    peer.clearRequests();
    serveEnd();
    peer.queueReply(path, ScriptedReply::SizeOnly(archive.size(), validators));
    peer.queueReply(path, ScriptedReply::Range(archive, half,
                                               "bytes " + QByteArray::number(half) + "-"
                                                   + QByteArray::number(archive.size() - 1) + wholeRange,
                                               validators));
    f.LoggedIn = true;
    f.ScreenState = 3;
    f.ShowScreen();
    f.OpenGameDetails(row);
    QVERIFY(f.Details->BtnInstall->isHidden()); // the game's job is listed, held
    // What the login does once the session is open: no click needed.
    f.Details->ContinueJobs();
    QVERIFY(f.Details->JobActive);
    QVERIFY(!f.Details->DLInfo->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY2(QFileInfo::exists(ProgramOf(row)), qPrintable(LastConsoleLine(f)));
    QCOMPARE(peer.requestsTo(path).value(3).header("range"), "bytes=" + QByteArray::number(half) + "-");
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Temp")), JobTimeoutMs);
}

// Pause in the bar stops the download with its part kept and says so; Resume (the same button)
// continues it with a range, and the game is installed. The download is held to a slow limit
// so that it is still running when the button is pressed.
void LibraryWindowTest::pauseAndResumeByTheirButtons()
{
    ScriptedHttpsPeer peer;
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("ClockworkHollow");
    const QByteArray archive = ServeGameFromPeer(f, peer, row, 11);
    QVERIFY(!archive.isEmpty());
    const GameEntry &game = f.Catalog[GameAt(row)];
    const QByteArray path = "/files/" + game.FolderName + ".zip";
    f.Details->DownloadLimit->SetBytesPerSecond(128 * 1024);
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLText1->text().contains(QStringLiteral("Downloaded: (")), JobTimeoutMs);
    QVERIFY(f.Details->BtnPause->isVisible());
    QCOMPARE(f.Details->BtnPause->accessibleName(), QStringLiteral("Pause"));

    QTest::mouseClick(f.Details->BtnPause, Qt::LeftButton);
    const JobKey key = JobKey::OfGame(GameAt(row), game);
    QCOMPARE(f.Jobs.StateOf(key), QueuedJobState::Paused);
    QCOMPARE(f.Details->LabelGlobalSpeed->text(), PausedStatus(game.Title));
    QCOMPARE(f.Details->BtnPause->accessibleName(), QStringLiteral("Resume"));
    QVERIFY(f.Details->BtnPause->isVisible());
    QVERIFY(f.Details->BtnCancel->isVisible()); // a paused install can still be cancelled
    QVERIFY(f.Details->FactsText->text().contains(QString(PausedFact)));
    QTRY_VERIFY_WITH_TIMEOUT(f.Jobs.JobOf(key) == nullptr, JobTimeoutMs);
    const QString part = QStringLiteral("Temp/%1/%2.part").arg(QString::fromLatin1(game.FolderName), QString::fromLatin1(game.ArchiveName));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() > 0, JobTimeoutMs);
    const int requestsWhilePaused = int(peer.requestsTo(path).size());
    QTest::qWait(300);
    QCOMPARE(int(peer.requestsTo(path).size()), requestsWhilePaused);

    f.Details->DownloadLimit->SetBytesPerSecond(0);
    QTest::mouseClick(f.Details->BtnPause, Qt::LeftButton);
    QCOMPARE(f.Details->BtnPause->accessibleName(), QStringLiteral("Pause"));
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY2(QFileInfo::exists(ProgramOf(row)), qPrintable(LastConsoleLine(f)));
    const QByteArray range = peer.requestsTo(path).last().header("range");
    QVERIFY2(range.mid(6).split('-').value(0).toLongLong() > 0, range.constData()); // only the rest
}

// Install of a second game while the first downloads puts it in line: the bar and the facts
// say so with its place; Cancel takes it out and the first carries on to its end.
void LibraryWindowTest::anInstallWhileAnotherRunsIsQueuedAndCancelTakesItOut()
{
    ScriptedHttpsPeer peer;
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t first = RowOf("ClockworkHollow"), second = RowOf("TidewaterTales");
    QVERIFY(!ServeGameFromPeer(f, peer, first, 12).isEmpty());
    QVERIFY(!ServeGameFromPeer(f, peer, second, 13).isEmpty());
    f.Details->DownloadLimit->SetBytesPerSecond(128 * 1024);
    f.OpenGameDetails(first);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLText1->text().contains(QStringLiteral("Downloaded: (")), JobTimeoutMs);

    f.OpenGameDetails(second);
    QVERIFY(f.Details->BtnInstall->isVisible()); // another game's job does not hold it back
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    const JobKey firstKey = JobKey::OfGame(GameAt(first), f.Catalog[GameAt(first)]);
    const JobKey secondKey = JobKey::OfGame(GameAt(second), f.Catalog[GameAt(second)]);
    QCOMPARE(f.Jobs.StateOf(secondKey), QueuedJobState::Queued);
    QCOMPARE(f.Jobs.PlaceOf(secondKey), 2);
    QCOMPARE(f.Details->LabelGlobalSpeed->text(), QueuedStatus(f.Catalog[GameAt(second)].Title, 2));
    QVERIFY2(f.Details->FactsText->text().contains(QueuedFact(2)), qPrintable(f.Details->FactsText->text()));
    QVERIFY(f.Details->BtnInstall->isHidden());
    QVERIFY(f.Details->BtnCancel->isVisible());
    QCOMPARE(f.Jobs.StateOf(firstKey), QueuedJobState::Running);

    QTest::mouseClick(f.Details->BtnCancel, Qt::LeftButton);
    QCOMPARE(f.Jobs.StateOf(secondKey), QueuedJobState::Done);
    QCOMPARE(f.Jobs.StateOf(firstKey), QueuedJobState::Running);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLInfo->isHidden(), JobTimeoutMs);
    QCOMPARE(peer.requestsTo("/files/" + f.Catalog[GameAt(second)].FolderName + ".zip").size(), 0);
    f.Details->DownloadLimit->SetBytesPerSecond(0);
    QTRY_VERIFY_WITH_TIMEOUT(f.Jobs.Empty(), JobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ProgramOf(first)), JobTimeoutMs);
    QVERIFY(!QFileInfo::exists(ProgramOf(second)));
}

// Update of an installed game while another game downloads waits in line as Install does; a
// delete of that game then takes the update out of the line and waits there in its place.
void LibraryWindowTest::anUpdateWhileAnotherRunsIsQueuedAndADeleteTakesItsPlace()
{
    ScriptedHttpsPeer peer;
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t updated = RowOf("StarfallDrift"), other = RowOf("ClockworkHollow");
    QVERIFY(!ServeGameFromPeer(f, peer, updated, 21).isEmpty());
    QVERIFY(!ServeGameFromPeer(f, peer, other, 22).isEmpty());
    f.OpenGameDetails(updated);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(QFileInfo::exists(ProgramOf(updated)));
    QCOMPARE(f.Details->BtnPlayTag, 2); // the service announces a newer version

    f.Details->DownloadLimit->SetBytesPerSecond(128 * 1024);
    f.OpenGameDetails(other);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->DLText1->text().contains(QStringLiteral("Downloaded: (")), JobTimeoutMs);
    f.OpenGameDetails(updated);
    QTest::mouseClick(f.Details->BtnPlay, Qt::LeftButton);
    const JobKey key = JobKey::OfGame(GameAt(updated), f.Catalog[GameAt(updated)]);
    QCOMPARE(f.Jobs.StateOf(key), QueuedJobState::Queued);
    QCOMPARE(f.Jobs.PlaceOf(key), 2);
    QVERIFY(f.Jobs.JobOf(key) && f.Jobs.JobOf(key)->Kind() == GameJobKind::Update);
    QCOMPARE(f.Details->LabelGlobalSpeed->text(), QueuedStatus(f.Catalog[GameAt(updated)].Title, 2));

    f.Details->StartGameDelete(GameAt(updated), false); // the question answered OK
    QCOMPARE(f.Jobs.StateOf(key), QueuedJobState::Queued);
    QVERIFY(f.Jobs.JobOf(key) && f.Jobs.JobOf(key)->Kind() == GameJobKind::Delete);
    QVERIFY(QFileInfo::exists(ProgramOf(updated))); // nothing goes while the download runs
    f.Details->DownloadLimit->SetBytesPerSecond(0);
    QTRY_VERIFY_WITH_TIMEOUT(f.Jobs.Empty(), JobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ProgramOf(other)), JobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Games/") + f.Catalog[GameAt(updated)].FolderName), JobTimeoutMs);
    for (const auto &request : peer.requests())
        QVERIFY2(!request.path.contains(".U."), request.path.constData()); // the update never ran
}

// A launcher killed between an archive's last byte and the game in place left the whole
// archive and its record in Temp: the start's clean-up spares them (and nothing else), and
// Install sends only the size query before it extracts the kept file.
void LibraryWindowTest::aWholeArchiveKeptAtTheStartIsInstalledWithoutAFetch()
{
    ScriptedHttpsPeer peer;
    const std::int16_t row = RowOf("ClockworkHollow");
    const TGameCatalog catalog = ArchiveNamed("ClockworkHollow", "Game.zip");
    const GameEntry &game = catalog[GameAt(row)];
    QVERIFY(QDir().mkpath(QStringLiteral("Temp")));
    ZipFixture::Write(QStringLiteral("Temp/Game.zip"), {{game.ExeName.constData(), ZipFixture::Text(300000, 'k'), {}}});
    QFile archive(QStringLiteral("Temp/Game.zip"));
    QVERIFY(archive.open(QIODevice::ReadOnly));
    const QByteArray bytes = archive.readAll();
    archive.close();
    QVERIFY(PartialDownload::SaveRecord("Temp/Game.zip", {bytes.size(), "\"v1\"", ""}));
    QFile stray(QStringLiteral("Temp/stray.tmp"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();

    LoggedInLauncher l(catalog);
    TMainForm &f = l.form;
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Temp/stray.tmp")), JobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->TempFolderBusy(), JobTimeoutMs);
    QCOMPARE(QDir(QStringLiteral("Temp")).entryList(QDir::Files),
             (QStringList{"Game.zip", "Game.zip.part.resume"}));

    f.Details->DownloadBaseUrl = peer.origin() + QStringLiteral("/files/");
    qputenv("QUORVEL_CA_FILE", peer.authorityFile().toUtf8());
    const ScriptedReply::Headers validators{{"ETag", "\"v1\""}, {"Accept-Ranges", "bytes"}};
    const QByteArray path = "/files/Game.zip";
    peer.queueReply(path, ScriptedReply::SizeOnly(bytes.size(), validators));
    peer.setReply(path, ScriptedReply::File(bytes, validators)); // what a fetch would get
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY2(QFileInfo::exists(ProgramOf(row)), qPrintable(LastConsoleLine(f)));
    QCOMPARE(peer.requestsTo(path).size(), 1);
    QCOMPARE(peer.bodyBytesSent(path), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Temp")), JobTimeoutMs);
}

void LibraryWindowTest::aFailedDownloadEndsTheJobAndOffersInstallAgain_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<bool>("misbehaving");
    QTest::addColumn<QString>("reason");
    QTest::newRow("404 from the service") << QByteArray("NoSuchGame.zip") << false << "HTTP status 404";
    QTest::newRow("403") << QByteArray("forbidden") << true << "HTTP status 403";
    QTest::newRow("short body") << QByteArray("lying") << true << "announced 262144 bytes";
    QTest::newRow("file name from outside with a path") << QByteArray("../x.zip") << false << "refused";
}

void LibraryWindowTest::aFailedDownloadEndsTheJobAndOffersInstallAgain()
{
    QFETCH(QByteArray, archive);
    QFETCH(bool, misbehaving);
    QFETCH(QString, reason);
    LoggedInLauncher l(ArchiveNamed("ClockworkHollow", archive));
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("ClockworkHollow");
    if (misbehaving) {
        f.Details->DownloadBaseUrl = m_misbehaving->BaseUrl();
        qputenv("QUORVEL_CA_FILE", MisbehavingServer::CaFile().toUtf8());
    }
    QSignalSpy failures(&f, &TMainForm::downloadFailed);
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QCOMPARE(failures.count(), 1);
    QVERIFY2(LastConsoleLine(f).startsWith(QStringLiteral("Download of ")), qPrintable(LastConsoleLine(f)));
    QVERIFY2(LastConsoleLine(f).contains(reason), qPrintable(LastConsoleLine(f)));
    QVERIFY(f.Details->BtnInstall->isVisible());
    QVERIFY(f.Details->BtnCancel->isHidden());
    QCOMPARE(f.Details->StepNumber(), std::uint16_t(1));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Temp")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/ClockworkHollow")));
    // Ended for good: no restart follows.
    QTest::qWait(300);
    QVERIFY(!f.Details->JobActive);
    QCOMPARE(failures.count(), 1);
}

// A connection that keeps breaking is tried again, and again, with growing waits, while the
// player stays logged in: the bar says so, and Cancel stops it with nothing left.
void LibraryWindowTest::aLostConnectionIsRetriedUntilCancel()
{
    LoggedInLauncher l(ArchiveNamed("ClockworkHollow", "short"));
    TMainForm &f = l.form;
    f.Details->DownloadBaseUrl = m_misbehaving->BaseUrl();
    qputenv("QUORVEL_CA_FILE", MisbehavingServer::CaFile().toUtf8());
    QSignalSpy failures(&f, &TMainForm::downloadFailed);
    f.OpenGameDetails(RowOf("ClockworkHollow"));
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.Details->DLText2->text(), QString(ConnectionLostText), JobTimeoutMs);
    // Beyond the three retries a download had before (waits of 1, 2 and 4 s): still trying.
    QTest::qWait(7500);
    QVERIFY(f.Details->JobActive);
    QCOMPARE(failures.count(), 0);
    QVERIFY(f.Details->BtnCancel->isVisible());
    QTest::mouseClick(f.Details->BtnCancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QCOMPARE(failures.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Temp")), JobTimeoutMs);
}

void LibraryWindowTest::aRefusedArchiveLeavesNoGame_data()
{
    QTest::addColumn<std::vector<ZipEntrySpec>>("entries");
    QTest::addColumn<QByteArrayList>("damage"); // bytes replaced after writing: from, to; or "truncate"
    QTest::addColumn<QString>("reason");
    const unsigned file = S_IFREG | 0755;
    const auto game = [&](std::vector<ZipEntrySpec> more) {
        more.insert(more.begin(), ZipEntrySpec{"NeonCourier.exe", ZipFixture::Text(4096), file, false});
        return more;
    };
    const QByteArray stored = ZipFixture::Text(8192);
    QTest::newRow("parent") << game({{"../evil", "x", file, false}}) << QByteArrayList{} << "component";
    QTest::newRow("deep parent") << game({{"lib/../../evil", "x", file, false}}) << QByteArrayList{} << "component";
    QTest::newRow("absolute") << game({{"/tmp/evil", "x", file, false}}) << QByteArrayList{} << "absolute";
    QTest::newRow("backslash") << game({{"..\\evil", "x", file, false}}) << QByteArrayList{} << "backslash";
    QTest::newRow("drive letter") << game({{"C:evil", "x", file, false}}) << QByteArrayList{} << "colon";
    QTest::newRow("control character") << game({{"ev\x01il", "x", file, false}}) << QByteArrayList{}
                                       << "control character";
    QTest::newRow("empty component") << game({{"lib//evil", "x", file, false}}) << QByteArrayList{} << "empty";
    QTest::newRow("link") << game({{"evil", "/etc/passwd", S_IFLNK | 0777, false}}) << QByteArrayList{}
                          << "symbolic link";
    QTest::newRow("fifo") << game({{"evil", {}, S_IFIFO | 0644, false}}) << QByteArrayList{} << "FIFO";
    QTest::newRow("duplicate") << game({{"NeonCourieX.exe", "x", file, false}})
                               << QByteArrayList{"NeonCourieX.exe", "NeonCourier.exe"}
                               << "the name appears more than once";
    QTest::newRow("file and folder") << game({{"NeonCourier.exe/x", "x", file, false}}) << QByteArrayList{}
                                     << "both a file and a folder";
    QTest::newRow("damaged: bad CRC") << std::vector<ZipEntrySpec>{{"NeonCourier.exe", stored, file, true}}
                                      << QByteArrayList{stored.left(64), ZipFixture::Text(64, 'b')} << "";
    QTest::newRow("truncated") << std::vector<ZipEntrySpec>{{"NeonCourier.exe", ZipFixture::Text(65536, 'q'), file,
                                                             false}}
                               << QByteArrayList{"truncate"} << "";
}

void LibraryWindowTest::aRefusedArchiveLeavesNoGame()
{
    QFETCH(std::vector<ZipEntrySpec>, entries);
    QFETCH(QByteArrayList, damage);
    QFETCH(QString, reason);
    const QString archive = m_service->downloadDir() + QStringLiteral("/NeonCourier.zip");
    const QString saved = archive + QStringLiteral(".good");
    QVERIFY(QFile::rename(archive, saved));
    const auto restore = qScopeGuard([&] {
        QFile::remove(archive);
        QFile::rename(saved, archive);
    });
    ZipFixture::Write(archive, entries);
    if (damage.size() == 2)
        ZipFixture::Replace(archive, damage[0], damage[1]);
    else if (damage.size() == 1)
        ZipFixture::Truncate(archive, QFileInfo(archive).size() / 2);

    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("NeonCourier");
    f.OpenGameDetails(row);
    StatusRecorder status(f.Details->LabelGlobalSpeed);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(status.seen().contains(QStringLiteral("Installing:   Neon Courier...")));
    QVERIFY2(LastConsoleLine(f).startsWith(QStringLiteral("Installation of NeonCourier failed: ")),
             qPrintable(LastConsoleLine(f)));
    QVERIFY2(LastConsoleLine(f).contains(reason), qPrintable(LastConsoleLine(f)));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/NeonCourier")));
    QVERIFY(QDir(QStringLiteral("Games")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("Temp")));
    QVERIFY(!InstalledOf(f, row).Installed);
    QVERIFY(f.Details->BtnInstall->isVisible());
    QCOMPARE(f.Details->StepNumber(), std::uint16_t(1));
}

void LibraryWindowTest::aFailedUpdateKeepsTheOldGame()
{
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("StarfallDrift");
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QCOMPARE(f.Details->BtnPlayTag, 2);
    const QByteArray before = [&] {
        QFile program(ProgramOf(row));
        return program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());

    f.Status.ServerVersion[GameAt(row)] = "9.9.9.9"; // no such update archive: 404
    QTest::mouseClick(f.Details->BtnPlay, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(LastConsoleLine(f).contains(QStringLiteral("StarfallDrift.U.9.9.9.9.zip")));
    QFile program(ProgramOf(row));
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), before);
    QVERIFY(f.Details->BtnPlay->isVisible());
    QCOMPARE(f.Details->BtnPlayTag, 2);
}

void LibraryWindowTest::installIsRefusedWithoutEnoughFreeSpace()
{
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("PocketPlanets");
    const GameEntry &game = f.Catalog[GameAt(row)];
    const std::int64_t need = FreeSpace::NeededBytes(game.SizeMB, game.ArchiveSizeMB);
    QCOMPARE(need, std::int64_t(150 + 72 + 100) * 1024 * 1024);
    f.OpenGameDetails(row);

    for (const std::int64_t free : {std::int64_t(-1), std::int64_t(0), need}) {
        f.Details->FreeBytesQuery = [free] { return free; };
        f.Details->BtnInstallClick();
        QCOMPARE(f.Dialogs->MessageText,
                 QStringLiteral("You don't have enough free space on this disk drive to install the game !"));
        QVERIFY(l.message.isVisible());
        QCOMPARE(l.message.CreditsTxt->text(), f.Dialogs->MessageText);
        QVERIFY(!f.Details->JobActive);
        QVERIFY(f.Details->BtnInstall->isVisible());
        QVERIFY(!QFileInfo::exists(QStringLiteral("Temp")));
        l.message.hide();
    }

    f.Details->FreeBytesQuery = [need] { return need + 1; };
    f.Details->BtnInstallClick();
    QVERIFY(!l.message.isVisible());
    QVERIFY(f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(InstalledOf(f, row).Installed);
}

// The catalog's sizes let the install start; the announced length of the archive (2 MiB for
// a row that says 1 MB) no longer fits, and the download stops at the size query.
void LibraryWindowTest::anArchiveLargerThanTheCatalogSaysNeedsRoomForItsRealSize()
{
    const std::int16_t row = RowOf("ClockworkHollow");
    LoggedInLauncher l(CatalogWith(GameAt(row), [](GameEntry &game) {
        game.ArchiveName = "ok-2097152";
        game.ArchiveSizeMB = 1;
    }));
    TMainForm &f = l.form;
    const GameEntry &game = f.Catalog[GameAt(row)];
    const std::int64_t need = FreeSpace::NeededBytes(game.SizeMB, game.ArchiveSizeMB);
    f.Details->FreeBytesQuery = [need] { return need + 1; };
    f.Details->DownloadBaseUrl = m_misbehaving->BaseUrl();
    qputenv("QUORVEL_CA_FILE", MisbehavingServer::CaFile().toUtf8());
    QSignalSpy failures(&f, &TMainForm::downloadFailed);
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QCOMPARE(failures.count(), 1);
    QVERIFY2(LastConsoleLine(f).contains(QStringLiteral("not enough free space for its 2097152 bytes")),
             qPrintable(LastConsoleLine(f)));
    QCOMPARE(m_misbehaving->Gets("ok-2097152"), 0);
    QVERIFY(f.Details->BtnInstall->isVisible());
    QVERIFY(!QFileInfo::exists(QStringLiteral("Temp")));
}

// A killed extraction leaves its staging folder; the next start removes those of every game,
// off the UI thread, without following a link out of the Games folder.
void LibraryWindowTest::staleStagingFoldersAreRemovedAtStart()
{
    QTemporaryDir outside;
    // All of this has to exist before the launcher is created, since its start is what triggers
    // the removal. The folder without a staging name stands for an installed game and must stay.
    QVERIFY(QDir().mkpath(QStringLiteral("Games/.NeonCourier.staging-Ab12Cd/lib")));
    QVERIFY(QDir().mkpath(QStringLiteral("Games/.ClockworkHollow.staging-xY34zW")));
    QVERIFY(QDir().mkpath(QStringLiteral("Games/NeonCourier")));
    QFile keep(outside.filePath(QStringLiteral("keep.txt")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    // A link inside a staging folder: removing the folder must take the link away but not what it
    // points to.
    QVERIFY(QFile::link(outside.path(), QStringLiteral("Games/.NeonCourier.staging-Ab12Cd/lib/out")));
    QVERIFY(QFile::link(outside.path(), QStringLiteral("Games/.Link.staging-Qw56Er")));

    LoggedInLauncher l;
    // Polled, because the removal runs on another thread while the test goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Games/.NeonCourier.staging-Ab12Cd")), JobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Games/.ClockworkHollow.staging-xY34zW")), JobTimeoutMs);
    QVERIFY(QFileInfo(QStringLiteral("Games/NeonCourier")).isDir());
    QVERIFY(QFileInfo(QStringLiteral("Games/.Link.staging-Qw56Er")).isSymLink()); // not ours: a link is left
    // The file behind both links is still there, so neither of them was followed.
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
}

// Sizes and speeds are cut, not rounded. In the first row 1048575 bytes in 1000 ms give 1048 bytes
// per ms, and 1048 / 1024 is shown as 1.02. One byte short of 1 MB counts as 0 whole MB, so 1523
// MB remain, which takes 1488 seconds or 24:48.
void LibraryWindowTest::progressTextsOfTheEdgeCases_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("sizeLine");
    QTest::addColumn<QString>("speedLine");
    QTest::addColumn<QString>("remainLine");
    QTest::addColumn<QString>("percent");
    const qint64 MB = 1024 * 1024;
    QTest::newRow("just under 1 MB") << "en_US" << 1048575LL << 1523 * MB << 1000LL
                                     << "Size: (1523 MB)       Downloaded: (0.9 MB)" << "Download speed: 1.02 MB/s"
                                     << "Remain: 24:48 min." << "0%";
    // 10 MB in 10240 ms is 1024 bytes per ms, exactly 1 MB/s, and the 10 MB left take 10 seconds.
    // Whole values are shown without decimals.
    QTest::newRow("10 MB, no decimals") << "en_US" << 10 * MB << 20 * MB << 10240LL
                                        << "Size: (20 MB)       Downloaded: (10 MB)" << "Download speed: 1 MB/s"
                                        << "Remain: 0:10 min." << "50%";
    QTest::newRow("1536 bytes per ms") << "en_US" << 1536000LL << 100 * MB << 1000LL
                                       << "Size: (100 MB)       Downloaded: (1.4 MB)" << "Download speed: 1.5 MB/s"
                                       << "Remain: 1:06 min." << "1%";
    // 1000 / 1024 is 0.976 and is cut to 0.97. The 100 MB left take 102 seconds, and 0.95 percent
    // becomes 0.
    QTest::newRow("1000 bytes per ms") << "en_US" << 1000000LL << 100 * MB << 1000LL
                                       << "Size: (100 MB)       Downloaded: (0.9 MB)" << "Download speed: 0.97 MB/s"
                                       << "Remain: 1:42 min." << "0%";
    QTest::newRow("60 MB left at 2048 bytes per ms") << "en_US" << 2048LL * 10240 << 80 * MB << 10240LL
                                                     << "Size: (80 MB)       Downloaded: (20 MB)"
                                                     << "Download speed: 2 MB/s" << "Remain: 0:30 min." << "25%";
    // With no time elapsed there is no speed to divide by, so the remaining time shows dashes
    // instead of a number.
    QTest::newRow("no millisecond yet") << "en_US" << 65536LL << 10 * MB << 0LL
                                        << "Size: (10 MB)       Downloaded: (0 MB)" << "Download speed: 0 MB/s"
                                        << "Remain: -:-- min." << "0%";
    // Both sizes exceed 32 bits. 3072 MB in 300 seconds give 10.48 MB/s, and the other 2048 MB
    // take 195 seconds, or 3:15.
    QTest::newRow("5 GiB archive") << "en_US" << 3 * 1024 * MB << 5 * 1024 * MB << 300000LL
                                   << "Size: (5120 MB)       Downloaded: (3072 MB)" << "Download speed: 10.48 MB/s"
                                   << "Remain: 3:15 min." << "60%";
    QTest::newRow("German decimal comma") << "de_DE" << 1048575LL << 1523 * MB << 1000LL
                                          << "Size: (1523 MB)       Downloaded: (0,9 MB)"
                                          << "Download speed: 1,02 MB/s" << "Remain: 24:48 min." << "0%";
}

void LibraryWindowTest::progressTextsOfTheEdgeCases()
{
    QFETCH(QString, locale);
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    LoggedInLauncher l;
    TMainForm &f = l.form;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    f.Details->ShowDownloadProgress(QStringLiteral("Runeweaver"), DownloadProgress{received, total, elapsedMs});
    f.Details->JobActive = true;
    f.ShowScreen(); // shows the bar; the engine tick fills it
    QTRY_COMPARE(f.Details->LabelGlobalSpeed->text(), QStringLiteral("Downloading:      Runeweaver"));
    QTEST(f.Details->DLText1->text(), "sizeLine");
    QTEST(f.Details->DLText2->text(), "speedLine");
    QTEST(f.Details->DLText3->text(), "remainLine");
    QTEST(f.Details->LabelPerc->text(), "percent");
    f.Details->JobActive = false;
}

void LibraryWindowTest::playStartsTheProgramWithItsArguments_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("windowsProgram");
    QTest::addColumn<bool>("wineInstalled");
    QTest::addColumn<QStringList>("expected"); // what the program (or wine) received; empty = refused
    // The call to arg below fills in the folder but puts "%1" back in its own place, so the
    // current folder can be inserted later by the test.
    const QString exe = QStringLiteral("%1/Games/%2/%2.exe");
    // The first expected line is the working folder, which must be the game's own. The password is
    // split at its blank into two arguments.
    QTest::newRow("e-mail and a password with a blank")
        << QByteArray("TidewaterTales") << false << false
        << QStringList{"%1/Games/TidewaterTales", "alice@example.com", "open", "sesame"};
    QTest::newRow("NoVer: no arguments") << QByteArray("PocketPlanets") << false << false
                                         << QStringList{"%1/Games/PocketPlanets"};
    // Wine gets the full path of the program first and then the arguments the program would have
    // had.
    QTest::newRow("Windows program through wine")
        << QByteArray("TidewaterTales") << true << true
        << QStringList{"%1/Games/TidewaterTales", exe.arg("%1", "TidewaterTales"), "alice@example.com", "open",
                       "sesame"};
    QTest::newRow("Windows program without wine") << QByteArray("TidewaterTales") << true << false << QStringList{};
}

void LibraryWindowTest::playStartsTheProgramWithItsArguments()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, windowsProgram);
    QFETCH(bool, wineInstalled);
    QFETCH(QStringList, expected);
    const QString here = QDir::currentPath();
    for (QString &line : expected)
        line.replace(QStringLiteral("%1"), here); // not arg(): most lines have no place-holder

    // A stand-in game (or wine) that writes its folder and arguments, then lives a moment.
    // Tools by their full paths: the search path holds only the test's own bin/.
    const QByteArray recorder = "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                                here.toUtf8() + "/started.txt.part\"\n/bin/mv \"" + here.toUtf8() + "/started.txt.part\" \"" +
                                here.toUtf8() + "/started.txt\"\n/bin/sleep 3\n";
    QDir().mkpath(QStringLiteral("Games/") + QString::fromLatin1(folder));
    QDir().mkpath(QStringLiteral("bin"));
    const QString program = QStringLiteral("Games/%1/%1.exe").arg(QString::fromLatin1(folder));
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(windowsProgram ? QByteArray("MZ\x90\0 not a real program", 24) : recorder);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    if (wineInstalled) {
        QFile wine(QStringLiteral("bin/wine"));
        QVERIFY(wine.open(QIODevice::WriteOnly));
        wine.write(recorder);
        wine.close();
        wine.setPermissions(wine.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The test decides whether the launcher finds a wine: only its own bin/ is searched, never
    // the machine's.
    qputenv("PATH", (here + QStringLiteral("/bin")).toUtf8());
    const auto restore = qScopeGuard([path] { qputenv("PATH", path); });

    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf(folder.constData());
    QByteArray &serverVersion = f.Status.ServerVersion[GameAt(row)];
    if (serverVersion != "NoVer")
        serverVersion.clear(); // the stand-in has no version either: Play mode
    f.OpenGameDetails(row);
    QVERIFY(f.Details->BtnPlay->isVisible());
    QCOMPARE(f.Details->BtnPlayTag, 1);
    QTest::mouseClick(f.Details->BtnPlay, Qt::LeftButton);
    if (expected.isEmpty()) {
        QCOMPARE(LastConsoleLine(f), QStringLiteral("Tidewater Tales is a Windows program: install Wine to play it."));
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(QStringLiteral("started.txt")));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QStringLiteral("started.txt")), JobTimeoutMs);
    QFile started(QStringLiteral("started.txt"));
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(started.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    // Offscreen there are no windows to search: the process this launcher started stands in.
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->BtnPlay->isEnabled() && !f.Details->BtnDelete->isEnabled(), JobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->BtnPlay->isEnabled() && f.Details->BtnDelete->isEnabled(), JobTimeoutMs);
}

void LibraryWindowTest::searchClearAndTheHintOfAnEmptySlot()
{
    LoggedInLauncher l;
    TMainForm &f = l.form;
    f.Menu->BtnShopClick();
    QCOMPARE(f.Shop->ShopText1->text(), QStringLiteral("11 Games Available In Shop"));
    QTest::keyClicks(f.Shop->SearchEdit, QStringLiteral("DRIFT"));
    QCOMPARE(f.Shop->ShopText1->text(), QStringLiteral("Found 1 Games of 11 Available In Shop"));
    QVERIFY(f.Shop->Cards->Texts[0]->text().startsWith(QStringLiteral("Starfall Drift\n \nGenre:   Racing\n")));
    QVERIFY(f.Shop->Cards->Covers[0]->isVisible() && !f.Shop->Cards->Covers[1]->isVisible());
    // Only titles are searched: a genre finds nothing.
    f.Shop->SearchEdit->clear();
    QTest::keyClicks(f.Shop->SearchEdit, QStringLiteral("Racing"));
    QCOMPARE(f.Shop->ShopText1->text(), QStringLiteral("Found 0 Games of 11 Available In Shop"));
    QVERIFY(!f.Shop->Cards->Covers[0]->isVisible() && !f.Shop->Cards->Frames[0]->isVisible() && f.Shop->Cards->Texts[0]->text().isEmpty());
    QTest::mouseClick(f.Shop->BtnClearSearch, Qt::LeftButton);
    QVERIFY(f.Shop->SearchEdit->text().isEmpty());
    QCOMPARE(f.Shop->ShopText1->text(), QStringLiteral("11 Games Available In Shop"));
    QCOMPARE(f.Shop->ShopPage(), 1u);

    // My Games without games: the empty slot points at the shop, and the Shop button bounces.
    f.Menu->BtnMyGamesClick();
    const QRect rest = f.Menu->BtnShop->geometry();
    QTest::mouseClick(f.MyGames->Cards->Covers[1], Qt::LeftButton);
    QCOMPARE(LastConsoleLine(f), QStringLiteral("Plaese choose a Game from Shop and Install."));
    QVERIFY(f.Menu->StoreAnimX && f.Menu->StoreAnimX->state() == QAbstractAnimation::Running);
    QVERIFY(f.Menu->StoreAnimY->state() == QAbstractAnimation::Running);
    QTRY_VERIFY(f.Menu->BtnShop->geometry() != rest);
    QTRY_VERIFY_WITH_TIMEOUT(f.Menu->StoreAnimX->state() == QAbstractAnimation::Stopped, 10000);
    QCOMPARE(f.Menu->BtnShop->geometry(), rest);

    // A game the shop does not offer is still listed in My Games once its program exists.
    QVERIFY(!f.Shop->Games().Offered(GameAt(0)));
    QDir().mkpath(QStringLiteral("Games/QuorvelArena"));
    QFile program(QStringLiteral("Games/QuorvelArena/QuorvelArena.exe"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    f.Menu->BtnMyGamesClick();
    QCOMPARE(f.MyGames->Cards->Texts[0]->text(), QStringLiteral("Quorvel Arena"));
    QTest::mouseClick(f.MyGames->Cards->Covers[0], Qt::LeftButton);
    QCOMPARE(int(f.ScreenState), 10);
    QCOMPARE(f.Details->SelectedGame, std::int16_t(0));
    QVERIFY(f.Details->BtnPlay->isVisible());
}

// Verify and Repair through their buttons on an installed game: a damaged file is found, its
// bytes alone are fetched again, and a second verify finds the game whole.
void LibraryWindowTest::verifyFindsTheDamageAndRepairMendsIt()
{
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("TidewaterTales");
    f.OpenGameDetails(row);
    QVERIFY(f.Details->BtnVerify->isHidden()); // not installed: nothing to verify
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(InstalledOf(f, row).Installed);
    QVERIFY(f.Details->BtnVerify->isVisible() && f.Details->BtnRepair->isHidden());

    QFile program(ProgramOf(row));
    QVERIFY(program.open(QIODevice::ReadWrite));
    const QByteArray original = program.readAll();
    QVERIFY(original.size() > 100);
    program.seek(original.size() / 2);
    program.write(QByteArray(1, char(original.at(original.size() / 2) ^ 0x5a)));
    program.close();

    QTest::mouseClick(f.Details->BtnVerify, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QVERIFY(f.Details->DLInfo->isVisible() && f.Details->BtnCancel->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive, JobTimeoutMs);
    QVERIFY2(LastConsoleLine(f).startsWith(QStringLiteral("1 of ")), qPrintable(LastConsoleLine(f)));
    QVERIFY(LastConsoleLine(f).contains(QStringLiteral("files of Tidewater Tales are damaged or missing; a repair will fetch")));
    QVERIFY(f.Details->BtnRepair->isVisible() && f.Details->BtnVerify->isHidden());
    QVERIFY(f.Details->FactsText->text().contains(QStringLiteral("Damaged: 1 of ")));
    if (const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        f.Chat->ChatPanel->show(); // the console line stays in the picture
        QVERIFY(f.grab().save(shots + QStringLiteral("/library-verify-damaged.png")));
    }

    QTest::mouseClick(f.Details->BtnRepair, Qt::LeftButton);
    QVERIFY(f.Details->JobActive);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive, JobTimeoutMs);
    QCOMPARE(LastConsoleLine(f), QStringLiteral("Repaired 1 files of Tidewater Tales."));
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), original);
    program.close();
    QVERIFY(QFileInfo(ProgramOf(row)).isExecutable());
    QVERIFY(f.Details->BtnVerify->isVisible() && f.Details->BtnRepair->isHidden());
    QVERIFY(f.Details->DLInfo->isHidden());

    QTest::mouseClick(f.Details->BtnVerify, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive, JobTimeoutMs);
    QVERIFY2(LastConsoleLine(f).startsWith(QStringLiteral("All ")), qPrintable(LastConsoleLine(f)));
    QVERIFY(LastConsoleLine(f).endsWith(QStringLiteral("files of Tidewater Tales are intact.")));
}

// Everything below a folder, links listed and never entered, as paths relative to it.
QStringList FilesBelow(const QString &folder)
{
    namespace fs = std::filesystem;
    QStringList found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder.toStdString(), error), end; !error && it != end; it.increment(error))
        if (it->is_symlink() || !it->is_directory())
            found << QString::fromStdString(it->path().lexically_relative(folder.toStdString()).generic_string());
    found.sort();
    return found;
}

// Delete of an installed game whose folder holds a save of the player's and a link the player
// planted to a folder outside: the question offers to keep the two (ticked, reached by the
// keyboard), and Enter deletes either way. Kept: the save and the link stay, the game's files,
// its record and the folders they leave empty go, the game is no longer installed, and a new
// install finds the save again. Not kept: the folder goes whole. The folder behind the link is
// never touched.
void LibraryWindowTest::deleteKeepsThePlayersFilesWhenTheyAreKept_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("keeping the player's files") << true;
    QTest::newRow("not keeping them") << false;
}

void LibraryWindowTest::deleteKeepsThePlayersFilesWhenTheyAreKept()
{
    QFETCH(bool, keep);
    LoggedInLauncher l;
    TMainForm &f = l.form;
    const std::int16_t row = RowOf("TidewaterTales");
    const GameEntry &game = f.Catalog[GameAt(row)];
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(InstalledOf(f, row).Installed);
    const QString folder = QStringLiteral("Games/TidewaterTales");
    const QStringList gameFiles = FilesBelow(folder);
    QVERIFY(gameFiles.contains(QStringLiteral("TidewaterTales.exe")));

    QVERIFY(QDir().mkpath(folder + QStringLiteral("/saves")));
    std::ofstream((folder + QStringLiteral("/saves/slot1.sav")).toStdString()) << "level 7";
    QTemporaryDir outside;
    std::ofstream((outside.path() + QStringLiteral("/precious")).toStdString()) << "precious";
    std::filesystem::create_directory_symlink(outside.path().toStdString(), (folder + QStringLiteral("/mods")).toStdString());

    f.PreviousScreen = 2;
    QTest::mouseClick(f.Details->BtnDelete, Qt::LeftButton);
    QVERIFY(l.message.isVisible() && l.message.IsAsking());
    QCOMPARE(l.message.CreditsTxt->text(), DeleteQuestionText(game.Title)); // the question's words as ever
    QTRY_VERIFY_WITH_TIMEOUT(l.message.OptionBox->isVisible(), JobTimeoutMs);
    QCOMPARE(l.message.OptionBox->text(), KeepPlayersFilesText(2));
    QCOMPARE(l.message.OptionBox->accessibleName(), KeepPlayersFilesText(2));
    QVERIFY(l.message.OptionBox->isChecked());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(l.message.OKAboutBtn));
    if (!keep) {
        // Tab from OK past Cancel to the box, Space unticks it, Enter (on the box) deletes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(l.message.OptionBox));
        QTest::keyClick(l.message.OptionBox, Qt::Key_Space);
        QVERIFY(!l.message.OptionBox->isChecked());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!l.message.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(!InstalledOf(f, row).Installed);
    QCOMPARE(f.MyGames->InstalledCount, 0u);
    QCOMPARE(int(f.ScreenState), 2);
    QCOMPARE(FilesBelow(outside.path()), QStringList{QStringLiteral("precious")});
    if (!keep) {
        QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(folder.toStdString())));
        return;
    }
    QCOMPARE(FilesBelow(folder), (QStringList{QStringLiteral("mods"), QStringLiteral("saves/slot1.sav")}));
    QVERIFY(std::filesystem::is_symlink((folder + QStringLiteral("/mods")).toStdString()));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.quorvel-record")));

    // A new install puts the game's files back beside the save.
    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(JobEnded(f), JobTimeoutMs);
    QVERIFY(InstalledOf(f, row).Installed);
    QFile save(folder + QStringLiteral("/saves/slot1.sav"));
    QVERIFY(save.open(QIODevice::ReadOnly));
    QCOMPARE(save.readAll(), QByteArray("level 7"));
}

// Creates the QApplication that the widgets need and runs the slots. The .moc include has to
// follow because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(LibraryWindowTest)
#include "LibraryWindowTest.moc"
