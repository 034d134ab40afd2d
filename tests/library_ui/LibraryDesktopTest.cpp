// The whole road on a real X server (an Xvfb of the test's own): install a game from the
// reference service, play it (the sample game), Play and Delete disabled while its window is
// open and enabled again once a key has closed it, then delete it. With
// QUORVEL_SCREENSHOT_DIR set, screenshots of the shop, the details with the download bar, My
// Games and the running game are written there.
#include "tests/support/ServiceProcess.h"

#include "app/ImageWidgets.h"
#include "app/MainFrm.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ConfigFrm.h"
#include "dialogs/MessageFrm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <xcb/xcb.h>

namespace {
constexpr const char *XDisplay = ":88";
constexpr int JobTimeoutMs = 120000;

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
};

void LibraryDesktopTest::installPlayCloseAndDelete()
{
    if (!XServerUp)
        QSKIP("Xvfb is not installed or did not start");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    QStandardPaths::setTestModeEnabled(true);
    ServiceProcess service;
    QVERIFY2(service.lastError().isEmpty(), qPrintable(service.lastError()));
    QProcess demo;
    demo.start(TestSourceDir() + QStringLiteral("/scripts/make-demo-content.sh"),
               {service.dataDir(), TestBinDir(), QStringLiteral("1.0.0.1")});
    QVERIFY(demo.waitForFinished(120000));
    QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
    QVERIFY2(service.start(), qPrintable(service.lastError()));
    qputenv("QUORVEL_SERVICE_ORIGIN", service.origin().toUtf8());
    qputenv("QUORVEL_CA_FILE", service.authorityFile().toUtf8());
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    TMainForm f;
    TAbout about{f};
    TConfig config{f};
    TMessageForm message{f};
    f.SetMessageBoxesShown(false);
    f.AttachDialogs(&about, &config, &message);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.GameWindows().usesX11());
    f.LoggedIn = true;
    f.SessionEMail = QStringLiteral("alice@example.com");
    f.SessionPassword = QStringLiteral("demo-password");
    f.EMailText->setText(f.SessionEMail);
    for (GameEntry &row : GameCatalog().Rows)
        row.ServerVersion = "1.0.0.0";
    f.ShopPage = 1;
    f.CountShopGames();
    f.BtnShopClick();
    QTest::qWait(500);
    Snap(QStringLiteral("library-shop"));

    // Install, with a screenshot while the download bar shows progress.
    const std::int16_t row = 4; // Tidewater Tales
    const GameEntry &game = GameCatalog().Rows[row];
    f.OpenGameDetails(row);
    bool snapped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!snapped && f.DLInfo->isVisible() && !f.DLText1->text().isEmpty()) {
            snapped = true;
            Snap(QStringLiteral("library-details-download"));
        }
    });
    watch.start(1);
    QTest::mouseClick(f.BtnInstall, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.JobActive && f.PendingJob == 0 && f.DLInfo->isHidden(), JobTimeoutMs);
    watch.stop();
    QVERIFY(game.Installed);
    QVERIFY(f.BtnPlay->isEnabled() && f.BtnDelete->isEnabled());
    qInfo("installed %s %s", qPrintable(game.Title), game.InstalledVersion.constData());

    // Play: the sample game opens a window titled like the row; Play and Delete go grey.
    QTest::mouseClick(f.BtnPlay, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.BtnPlay->isEnabled() && !f.BtnDelete->isEnabled(), JobTimeoutMs);
    QVERIFY(game.GameRunning);
    const QString window = Run(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--name"),
                                QStringLiteral("^") + game.WindowTitle + QStringLiteral("$")})
                               .section(QLatin1Char('\n'), 0, 0);
    QVERIFY(!window.isEmpty());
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
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(f.BtnPlay->isEnabled() && f.BtnDelete->isEnabled(), JobTimeoutMs);
    QVERIFY(!game.GameRunning);
    qInfo("the game's window closed; Play and Delete are enabled again");

    f.BtnMyGamesClick();
    QTest::qWait(500);
    Snap(QStringLiteral("library-mygames"));

    f.OpenGameDetails(row);
    QTest::mouseClick(f.BtnDelete, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.JobActive && f.PendingJob == 0, JobTimeoutMs);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/TidewaterTales")));
    QVERIFY(!game.Installed);
    QCOMPARE(int(f.ScreenState), 2);
    qInfo("deleted; back on My Games with %u games", f.InstalledCount);
}

int main(int argc, char **argv)
{
    // The X server must be up before the application connects to it.
    QProcess xvfb;
    bool up = false;
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        xvfb.start(QStringLiteral("Xvfb"), {QString::fromLatin1(XDisplay), QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
        QDeadlineTimer deadline(20000);
        while (xvfb.waitForStarted() && !up && !deadline.hasExpired()) {
            xcb_connection_t *c = xcb_connect(XDisplay, nullptr);
            up = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            if (!up)
                QThread::msleep(50);
        }
    }
    qputenv("DISPLAY", XDisplay);
    qputenv("QT_QPA_PLATFORM", up ? "xcb" : "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        LibraryDesktopTest test;
        test.XServerUp = up;
        result = QTest::qExec(&test, argc, argv);
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
    return result;
}

#include "LibraryDesktopTest.moc"
