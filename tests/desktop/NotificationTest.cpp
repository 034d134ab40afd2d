// Desktop notifications of game jobs, against a notification service of the test's own on a
// private session bus: a job that ends while the launcher is in the background is told (which
// game, how it ended), a failed one also as one line on standard error; nothing is told while
// the window is active, and without a service nothing happens.
#include "catalog/GameCatalog.h"
#include "platform/DesktopNotifier.h"
#include "tests/support/LauncherWindow.h"
#include "widgets/ImageWidgets.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>

namespace {
constexpr int JobTimeoutMs = 60000;

struct Shown {
    QString appName, summary, body;
};

// What a desktop's notification daemon offers, recording every call.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<Shown> shown;
public slots:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        shown.append({appName, summary, body});
        return uint(shown.size());
    }
};

// Standard error of this process, caught in a file while the object lives.
class CapturedStandardError {
public:
    CapturedStandardError()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~CapturedStandardError() { release(); }
    QString release()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
} // namespace

class NotificationTest : public QObject {
    Q_OBJECT
public:
    QString BusAddress;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aJobEndingInTheBackgroundIsToldOnTheDesktop();
    void withoutAServiceNothingHappens();

private:
    void installGameFolder(const char *folder);
    FakeNotifications m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

void NotificationTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("QUORVEL_SERVICE_ORIGIN", "https://127.0.0.1:1"); // every request is refused at once
    if (BusAddress.isEmpty())
        QSKIP("dbus-daemon is not installed or did not start");
    QDBusConnection service = QDBusConnection::connectToBus(BusAddress, QStringLiteral("fake-notifications"));
    QVERIFY(service.isConnected());
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_service,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
}

void NotificationTest::init()
{
    m_previous = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_dir->path());
    m_service.shown.clear();
}

void NotificationTest::cleanup()
{
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

void NotificationTest::installGameFolder(const char *folder)
{
    const QString name = QString::fromLatin1(folder);
    QVERIFY(QDir().mkpath(QStringLiteral("Games/") + name));
    QFile program(QStringLiteral("Games/%1/%1.exe").arg(name));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
}

void NotificationTest::aJobEndingInTheBackgroundIsToldOnTheDesktop()
{
    installGameFolder("TidewaterTales");
    LauncherWindow l;
    TMainForm &f = l.form;
    f.Session.stop();
    f.LoggedIn = true;
    f.Assets.SoundsEnabled = false;
    f.Details->FreeBytesQuery = [] { return std::int64_t(1) << 50; };
    f.Status.ServerVersion.Fill("1.0.0.0");
    QVERIFY(QTest::qWaitForWindowActive(&f));

    // While the window is active, a finished delete is not told.
    const GameId tidewater = GameOf("TidewaterTales");
    f.OpenGameDetails(std::int16_t(tidewater.Row()));
    QVERIFY(f.Details->BtnDelete->isVisible());
    f.Details->StartGameDelete(tidewater); // as after the question's OK
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("Games/TidewaterTales")) && f.Details->PendingJob() == 0, JobTimeoutMs);
    QTest::qWait(300);
    QVERIFY(m_service.shown.isEmpty());

    // In the background: the delete is told, then an install that fails, also on standard error.
    installGameFolder("TidewaterTales");
    f.ScanInstalledGames();
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!f.isActiveWindow());
    f.OpenGameDetails(std::int16_t(tidewater.Row()));
    f.Details->StartGameDelete(tidewater); // the question would bring the window to the front
    QTRY_COMPARE_WITH_TIMEOUT(m_service.shown.size(), 1, JobTimeoutMs);
    QCOMPARE(m_service.shown.at(0).appName, QStringLiteral("Quorvel"));
    QCOMPARE(m_service.shown.at(0).summary, QStringLiteral("Tidewater Tales is deleted"));
    QCOMPARE(m_service.shown.at(0).body, QStringLiteral("The game was removed from this computer."));

    QTRY_COMPARE_WITH_TIMEOUT(f.Details->PendingJob(), std::uint16_t(0), JobTimeoutMs);
    f.OpenGameDetails(std::int16_t(tidewater.Row()));
    QVERIFY(f.Details->BtnInstall->isVisible());
    // A failure no retry mends: an unreachable service would be tried again for as long as
    // the player stays logged in.
    f.Details->DownloadBaseUrl = QStringLiteral("http://127.0.0.1:9/download/");
    CapturedStandardError errors;
    f.Details->BtnInstallClick();
    QTRY_COMPARE_WITH_TIMEOUT(m_service.shown.size(), 2, JobTimeoutMs);
    const QString log = errors.release();
    QCOMPARE(m_service.shown.at(1).summary, QStringLiteral("Tidewater Tales: install failed"));
    QVERIFY2(m_service.shown.at(1).body.startsWith(QStringLiteral("Download of ")), qPrintable(m_service.shown.at(1).body));
    const QStringList failures = log.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^quorvel: ")));
    QCOMPARE(failures, QStringList{QStringLiteral("quorvel: ") + m_service.shown.at(1).body});
}

void NotificationTest::withoutAServiceNothingHappens()
{
    QDBusConnection service = QDBusConnection::connectToBus(BusAddress, QStringLiteral("fake-notifications"));
    QVERIFY(service.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    const auto restore = qScopeGuard([&service] {
        service.registerService(QStringLiteral("org.freedesktop.Notifications"));
    });
    DesktopNotifier notifier;
    QVERIFY(notifier.notify(QStringLiteral("Tidewater Tales is installed"), QStringLiteral("The game is ready to play.")));
    QTest::qWait(300);
    QVERIFY(m_service.shown.isEmpty());
}

int main(int argc, char **argv)
{
    // A session bus of the test's own, in place before anything connects to one.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    QString address;
    if (bus.waitForStarted(10000)) {
        QDeadlineTimer deadline(20000);
        QByteArray out;
        while (!deadline.hasExpired() && !out.contains('\n') && bus.state() == QProcess::Running) {
            bus.waitForReadyRead(100);
            out += bus.readAllStandardOutput();
        }
        address = QString::fromLatin1(out.trimmed());
    }
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLatin1());
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    int status = 0;
    {
        QApplication app(argc, argv);
        NotificationTest test;
        test.BusAddress = address;
        status = QTest::qExec(&test, argc, argv);
    }
    bus.terminate();
    bus.waitForFinished(5000);
    return status;
}

#include "NotificationTest.moc"
