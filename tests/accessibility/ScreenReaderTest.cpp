// The real window as a screen reader sees it over AT-SPI: the launcher on an Xvfb of the test's
// own with the accessibility bus on, against the reference service with its demo content, read
// and driven by screen_reader.py through pyatspi in a process of its own. The window's event
// loop runs meanwhile, so the reader's calls are answered as a player's would be. Run under
// dbus-run-session (CTest does), which gives the session bus that the accessibility bus is
// found on. QUORVEL_TEST_LANGUAGE ("de", "fr") runs it in that translation: the names the
// reader looks for are then the translated ones.
#include "catalog/GameCatalog.h"
#include "platform/UiLanguage.h"
#include "tests/session_ui/SessionHarness.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/ServiceProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

namespace {
constexpr int ReaderLimitMs = 240000;

// Debian's own interpreter first: pyatspi is a Debian package, which another python3 on the
// PATH (a virtual environment's) does not see.
QString SystemPython()
{
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The names screen_reader.py looks for, as the window's language says them: each English name
// with the contexts that give it to a control the reader finds. The reader has one word per
// English name, so the contexts must agree; empty when they do not.
QJsonObject SpokenNames()
{
    const std::pair<const char *, std::vector<const char *>> names[] = {
        {"Log In", {"TMainForm"}},
        {"E-mail", {"TMainForm"}},
        {"Password", {"TMainForm"}},
        {"Shop", {"TMainForm", "LibraryTexts"}}, // the menu's button, the screen's heading
        {"My Games", {"TMainForm", "LibraryTexts"}},
        {"Next page", {"TMainForm"}},
        {"Install", {"TMainForm"}},
        {"Play", {"TMainForm", "LibraryTexts"}},
        {"Delete", {"TMainForm"}},
        {"Cancel", {"TMessageForm"}},
        {"Console", {"TChatPanel"}},
        {"Advertisement", {"AdsView"}},
        {"Progress", {"LibraryTexts"}},
    };
    QJsonObject spoken;
    for (const auto &[english, contexts] : names) {
        const QString first = QCoreApplication::translate(contexts.front(), english);
        for (const char *context : contexts)
            if (QCoreApplication::translate(context, english) != first)
                return {};
        spoken.insert(QString::fromLatin1(english), first);
    }
    // Words the reader finds at the start of a longer text.
    spoken.insert(QStringLiteral("Welcome"), QCoreApplication::translate("SessionTexts", "Welcome %1.").section(QStringLiteral("%1"), 0, 0).trimmed());
    spoken.insert(QStringLiteral("Download: "), QCoreApplication::translate("LibraryTexts", "Download: %1 MB").section(QStringLiteral("%1"), 0, 0));
    return spoken;
}

bool PythonHasPyatspi(const QString &python)
{
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}
} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT
public:
    bool XServerUp = false;

private slots:
    void logInAndInstallThroughTheAccessibleActions();
};

void ScreenReaderTest::logInAndInstallThroughTheAccessibleActions()
{
    if (!XServerUp)
        QSKIP("Xvfb is not installed or did not start");
    if (qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").endsWith(QLatin1String("/no-session-bus")))
        QSKIP("no session bus: run under dbus-run-session");
    const QString python = SystemPython();
    if (python.isEmpty() || !PythonHasPyatspi(python))
        QSKIP("python3-pyatspi is not installed");

    ServiceProcess service;
    QVERIFY2(service.ready(), qPrintable(service.lastError()));
    QProcess demo;
    demo.start(TestSourceDir() + QStringLiteral("/scripts/make-demo-content.sh"),
               {service.dataDir(), TestBinDir(), QStringLiteral("1.0.0.4")});
    QVERIFY(demo.waitForFinished(120000));
    QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
    const QString email = QStringLiteral("dana@example.com"), password = QStringLiteral("dana-reads-aloud");
    QVERIFY(service.addUser(email, QStringLiteral("dana"), password));
    QVERIFY2(service.start(), qPrintable(service.lastError()));
    PointLauncherAt(service.origin(), service.authorityFile());
    ScratchFolder folder;

    LauncherWindow launcher;
    TMainForm &f = launcher.form;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(UiLanguage::Current(), qEnvironmentVariable("QUORVEL_TEST_LANGUAGE"));
    const QJsonObject spoken = SpokenNames();
    QVERIFY2(!spoken.isEmpty(), "one English name is translated two ways");
    const std::int16_t row = 4;
    const GameEntry &game = f.Catalog[GameAt(row)];

    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy ended(&reader, &QProcess::finished);
    reader.start(python, {TestSourceDir() + QStringLiteral("/tests/accessibility/screen_reader.py"),
                          QString::number(QCoreApplication::applicationPid()), email, password, game.Title,
                          QString::fromUtf8(QJsonDocument(spoken).toJson(QJsonDocument::Compact))});
    QVERIFY(reader.waitForStarted());
    // The reader's lines are passed on as they come: the trees it prints are the test's record.
    QByteArray output;
    connect(&reader, &QProcess::readyRead, this, [&] {
        const QByteArray more = reader.readAll();
        output += more;
        fputs(more.constData(), stdout);
        fflush(stdout);
    });
    QVERIFY2(ended.wait(ReaderLimitMs), "the screen reader did not finish in time");
    output += reader.readAll();
    QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, "the screen reader found problems");

    // What the reader did through the actions, seen from the window's side.
    QVERIFY(f.LoggedIn);
    QCOMPARE(f.UserName, QStringLiteral("dana"));
    // Installed (the reader saw Play), then deleted through the question's OK.
    QVERIFY(!f.Installs.Of(GameAt(row)).Installed);
    QVERIFY(QDir(QStringLiteral("Games")).exists());
    QVERIFY(!QFileInfo::exists(QStringLiteral("Games/") + QString::fromLatin1(game.FolderName)));
    QVERIFY(!output.contains(password.toUtf8())); // the password is typed, never printed
}

// The accessibility bridge is on before the application object exists; the web view of the
// advertisements runs without its sandbox, which cannot run as root (as CI runs it).
int main(int argc, char **argv)
{
    PrivateXvfb xvfb;
    const bool up = xvfb.start(QStringLiteral("1366x768x24")).isEmpty();
    if (up)
        qputenv("DISPLAY", xvfb.display());
    qputenv("QT_QPA_PLATFORM", up ? "xcb" : "offscreen");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    UiLanguage::Load(app, qEnvironmentVariable("QUORVEL_TEST_LANGUAGE"));
    QStandardPaths::setTestModeEnabled(true);
    ScreenReaderTest test;
    test.XServerUp = up;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenReaderTest.moc"
