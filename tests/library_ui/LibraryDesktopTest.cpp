// The whole road on a real X server (an Xvfb of the test's own): install a game from the
// reference service, play it (the sample game), Play and Delete disabled while its window is
// open and enabled again once a key has closed it, the time played then on the facts plate and
// in the game's record, then delete it. With
// QUORVEL_SCREENSHOT_DIR set, screenshots of the shop, the details with the download bar, My
// Games and the running game are written there. With QUORVEL_DEPLOY_ORIGIN set (scripts/e2e-library.sh
// under scripts/deploy-local.sh, which has put the demo content in the deployment) the game
// comes from that deployment's nginx instead of a service of the test's own.
#include "tests/support/ServiceProcess.h"

#include "library/Playtime.h"
#include "library/ui/LibraryTexts.h"
#include "tests/support/LauncherWindow.h"
#include "platform/ui/GameWindowFinder.h"
#include "tests/support/XvfbTestMain.h"
#include "widgets/ImageWidgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <optional>

namespace {
constexpr int JobTimeoutMs = 120000;
// A session the service ended holds the download and hides the bar as a finished job does:
// said by name after each wait, not found later as a game that is not there.
constexpr const char *SessionEndedText = "the service ended the session: the job was held, not finished";

QString Run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void Snap(const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(path));
    qInfo("wrote %s", qPrintable(path));
}
} // namespace

class LibraryDesktopTest : public QObject {
    Q_OBJECT
public:
    bool XServerUp = false;

private slots:
    void installPlayCloseAndDelete();
    void updateFetchesOnlyThePatch();

private:
    // A service of the test's own with the demo content, or the deployment's; false to skip.
    bool StartService(std::optional<ServiceProcess> &service);
};

bool LibraryDesktopTest::StartService(std::optional<ServiceProcess> &service)
{
    QStandardPaths::setTestModeEnabled(true);
    const QByteArray deployment = qgetenv("QUORVEL_DEPLOY_ORIGIN");
    if (deployment.isEmpty()) {
        service.emplace();
        if (!service->lastError().isEmpty()) {
            qWarning("%s", qPrintable(service->lastError()));
            return false;
        }
        QProcess demo;
        demo.start(TestSourceDir() + QStringLiteral("/scripts/make-demo-content.sh"),
                   {service->dataDir(), TestBinDir(), QStringLiteral("1.0.0.1")});
        if (!demo.waitForFinished(120000) || demo.exitCode() != 0) {
            qWarning("%s", demo.readAllStandardError().constData());
            return false;
        }
        if (!service->start()) {
            qWarning("%s", qPrintable(service->lastError()));
            return false;
        }
        qputenv("QUORVEL_CA_FILE", service->authorityFile().toUtf8());
    }
    // Under deploy-local.sh QUORVEL_CA_FILE is the deployment's already.
    qputenv("QUORVEL_SERVICE_ORIGIN", deployment.isEmpty() ? service->origin().toUtf8() : deployment);
    return true;
}

void LibraryDesktopTest::installPlayCloseAndDelete()
{
    if (!XServerUp)
        QSKIP("Xvfb is not installed or did not start");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    std::optional<ServiceProcess> service;
    QVERIFY(StartService(service));
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    LauncherWindow l;
    TMainForm &f = l.form;
    // No status requests: the service does not know this session and would end it ("LO|")
    // in the middle of the run, holding the download. Stopped before the event loop turns: a
    // keep-alive sent on the first engine tick would still be answered after stop().
    f.Session.stop();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.GameWindows->usesX11());
    f.LoggedIn = true;
    f.SessionEMail = QStringLiteral("alice@example.com");
    f.SessionPassword = QStringLiteral("demo-password");
    f.StatusBar->EMailText->setText(f.SessionEMail);
    f.LayoutWindow(); // the status bar places the e-mail as a status reply does
    f.Status.ServerVersion.Fill("1.0.0.0");
    f.Shop->SetShopPage(1);
    f.Shop->CountShopGames();
    f.Menu->BtnShopClick();
    QTest::qWait(500);
    Snap(QStringLiteral("library-shop"));

    // Install, with a screenshot as soon as the download bar shows its first line (a sample
    // game downloads over loopback faster than the bar's 31 ms steps).
    const std::int16_t row = 4; // Tidewater Tales
    const GameEntry &game = f.Catalog[GameAt(row)];
    const auto installed = [&] { return f.Installs.Of(GameAt(row)); };
    const auto running = [&] { return f.GameWindows->foundRunning(row); };
    f.OpenGameDetails(row);
    bool snapped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!snapped && f.Details->DLInfo->isVisible() && !f.Details->LabelGlobalSpeed->text().isEmpty()) {
            snapped = true;
            Snap(QStringLiteral("library-details-download"));
        }
    });
    watch.start(1);
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive && f.Details->PendingJob() == 0 && f.Details->DLInfo->isHidden(), JobTimeoutMs);
    QVERIFY2(f.LoggedIn, SessionEndedText);
    watch.stop();
    QVERIFY(installed().Installed);
    QVERIFY(f.Details->BtnPlay->isEnabled() && f.Details->BtnDelete->isEnabled());
    qInfo("installed %s %s", qPrintable(game.Title), installed().Version.constData());

    // The launcher's clock is the test's: the session lasts 1 h 15 min 30 s however long the
    // game really ran.
    QVERIFY(!f.Details->FactsText->text().contains(QStringLiteral("Played")));
    const auto started = std::chrono::system_clock::time_point(std::chrono::seconds(1798977600)); // 2027-01-03 12:00 UTC
    auto now = started;
    f.GameWindows->launched().setClock([&now] { return now; });

    // Play: the sample game opens a window titled like the row; Play and Delete go grey.
    QTest::mouseClick(f.Details->BtnPlay, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->BtnPlay->isEnabled() && !f.Details->BtnDelete->isEnabled(), JobTimeoutMs);
    QVERIFY(running());
    // The game's process runs before its window is mapped: wait for the window.
    QString window;
    const auto findWindow = [&] {
        window = Run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"),
                      QStringLiteral("^") + game.WindowTitle + QStringLiteral("$")})
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(findWindow(), JobTimeoutMs);
    const QString pid = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window});
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QVERIFY(commandLine.open(QIODevice::ReadOnly));
    const QList<QByteArray> arguments = commandLine.readAll().split('\0');
    QVERIFY(arguments.size() >= 2);
    QCOMPARE(arguments[1], QByteArray("alice@example.com")); // what the game shows
    QTest::qWait(800);
    Snap(QStringLiteral("library-game-running"));
    qInfo("the game runs as process %s with the e-mail %s; Play and Delete are disabled", qPrintable(pid),
          arguments[1].constData());

    // A key closes the game; Play and Delete come back.
    now = started + std::chrono::seconds(75 * 60 + 30);
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->BtnPlay->isEnabled() && f.Details->BtnDelete->isEnabled(), JobTimeoutMs);
    QVERIFY(!running());
    qInfo("the game's window closed; Play and Delete are enabled again");
    // The session's end goes into the record off the UI thread; the plate follows.
    const QString played = PlayedFact(75 * 60 + 30, std::chrono::system_clock::to_time_t(now));
    QVERIFY(played.startsWith(QStringLiteral("Played 1 h 15 min, last on 2027-01-0")));
    QTRY_VERIFY_WITH_TIMEOUT(f.Details->FactsText->text().split(QLatin1Char('\n')).contains(played), JobTimeoutMs);
    QCOMPARE(GamePlaytime::Load("Games/TidewaterTales"),
             (Playtime{75 * 60 + 30, std::chrono::system_clock::to_time_t(now)}));
    qInfo("the facts plate says \"%s\"", qPrintable(played));

    f.Menu->BtnMyGamesClick();
    QTest::qWait(500);
    Snap(QStringLiteral("library-mygames"));

    f.OpenGameDetails(row);
    QTest::mouseClick(f.Details->BtnDelete, Qt::LeftButton);
    QVERIFY(l.message.isVisible() && l.message.IsAsking());
    Snap(QStringLiteral("library-delete-question"));
    QTest::mouseClick(l.message.OKAboutBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive && f.Details->PendingJob() == 0, JobTimeoutMs);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/TidewaterTales")));
    QVERIFY(!installed().Installed);
    QCOMPARE(int(f.ScreenState), 2);
    qInfo("deleted; back on My Games with %u games", f.MyGames->InstalledCount);
}

// StarfallDrift as the demo publishes it: installed at 1.0.0.0, then Update through the Play
// button in its update mode. The update fetches the patch the service published (a few KB
// for 4 KiB changed in a 2 MiB pack), not the update archive, and the game is 1.1.0.0 whole:
// the changed pack, the next sample game, its record, and Play again.
void LibraryDesktopTest::updateFetchesOnlyThePatch()
{
    if (!XServerUp)
        QSKIP("Xvfb is not installed or did not start");
    std::optional<ServiceProcess> service;
    QVERIFY(StartService(service));
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    LauncherWindow l;
    TMainForm &f = l.form;
    f.Session.stop(); // before the first engine tick's keep-alive, as above
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.LoggedIn = true;
    f.SessionEMail = QStringLiteral("alice@example.com");
    f.SessionPassword = QStringLiteral("demo-password");
    const std::optional<GameId> game = f.Catalog.FindFolder("StarfallDrift");
    QVERIFY(game);
    f.Status.ServerVersion[*game] = "1.1.0.0"; // what the status reply announces for it
    const auto installedVersion = [&] { return f.Installs.Of(*game).Version; };

    f.OpenGameDetails(game->Row());
    QTest::mouseClick(f.Details->BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive && f.Details->PendingJob() == 0 && f.Details->DLInfo->isHidden(), JobTimeoutMs);
    QVERIFY2(f.LoggedIn, SessionEndedText);
    QCOMPARE(installedVersion(), QByteArray("1.0.0.0"));
    QCOMPARE(f.Details->BtnPlayTag, 2); // Play is Update

    // The bar's figures while it runs: the most bytes it showed fetched.
    std::int64_t mostFetched = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (const GameJob *job = f.Details->ShownJob())
            mostFetched = std::max(mostFetched, job->DownloadDetails().Received);
    });
    watch.start(1);
    QTest::mouseClick(f.Details->BtnPlay, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Details->JobActive && f.Details->PendingJob() == 0 && f.Details->DLInfo->isHidden(), JobTimeoutMs);
    QVERIFY2(f.LoggedIn, SessionEndedText);
    watch.stop();
    QCOMPARE(installedVersion(), QByteArray("1.1.0.0"));
    QCOMPARE(f.Details->BtnPlayTag, 1);

    const QString folder = QStringLiteral("Games/StarfallDrift/");
    QFile pack(folder + QStringLiteral("data/Starfall.pak"));
    QVERIFY(pack.open(QIODevice::ReadOnly));
    QVERIFY(pack.seek(300 * 4096));
    QCOMPARE(pack.read(4096), QByteArray(4096, 'N'));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/StarfallDrift.staging")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/StarfallDrift.previous")));
    QFile record(folder + QStringLiteral(".quorvel-record/manifest"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QVERIFY(record.readAll().contains("\tStarfallDrift.U.1.1.0.0.zip\t1.1.0.0\t"));
    // Far below the 2 MiB pack the update archive holds (random bytes: it does not compress).
    QVERIFY2(mostFetched > 0 && mostFetched < 512 * 1024, qPrintable(QString::number(mostFetched)));
    qInfo("updated to %s; the bar showed %lld bytes fetched", installedVersion().constData(),
          static_cast<long long>(mostFetched));
}

QUORVEL_XVFB_TEST_MAIN(LibraryDesktopTest, "1366x768x24")

#include "LibraryDesktopTest.moc"
