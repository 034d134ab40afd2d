// The sound player on a machine without a sound server: silent, and not a line in the log.
// With a sound server (a private PulseAudio with a null sink): the audio output plugin loads
// off the UI thread, and a sound played before it is in still plays, whether the load was
// started ahead (preload, as the window does after its first paint) or by the sound itself.
#include "platform/ui/SoundPlayer.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList g_messages;
void Record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}
} // namespace

class SoundPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void withoutASoundServerStaysSilentAndQuiet();
    void aSoundPlayedRightAfterTheStartPlays_data();
    void aSoundPlayedRightAfterTheStartPlays();
};

namespace {
WaveData TenthOfASecond()
{
    WaveData click;
    click.valid = true;
    click.sampleRate = 44100;
    click.channels = 2;
    click.bitsPerSample = 16;
    click.samples = QByteArray(44100 / 10 * 4, '\x10');
    return click;
}

// A PulseAudio server of the test's own in `runtime`, playing into a null sink.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const QString &runtime)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return;
        QDir(runtime).mkpath(QStringLiteral("pulse"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("HOME"), runtime);
        m_server.setProcessEnvironment(environment);
        m_server.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                 QStringLiteral("--disable-shm"), QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                                 QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=") + runtime
                                     + QStringLiteral("/pulse/native")});
        if (!m_server.waitForStarted(10000))
            return;
        const QString socket = runtime + QStringLiteral("/pulse/native");
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(socket) && waited.elapsed() < 20000 && m_server.state() == QProcess::Running)
            QTest::qWait(50);
        m_running = QFileInfo::exists(socket);
    }
    ~PrivateSoundServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    bool running() const { return m_running; }

private:
    QProcess m_server;
    bool m_running = false;
};
} // namespace

void SoundPlayerTest::aSoundPlayedRightAfterTheStartPlays_data()
{
    QTest::addColumn<bool>("preloaded");
    QTest::newRow("load started ahead, sound before it is in") << true;
    QTest::newRow("load started by the sound") << false;
}

void SoundPlayerTest::aSoundPlayedRightAfterTheStartPlays()
{
    QFETCH(bool, preloaded);
    // One server for every row: Qt's audio keeps its connection to the first server it met.
    static QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    static PrivateSoundServer server(runtime.path());
    if (!server.running())
        QSKIP("no PulseAudio server could be started here");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qunsetenv("PULSE_SERVER");

    SoundPlayer player;
    QSignalSpy settled(&player, &SoundPlayer::outputSettled);
    if (preloaded)
        player.preload();
    player.play(TenthOfASecond()); // the output is still loading: the sound waits for it
    QVERIFY(!player.isOutputSettled());
    QVERIFY(settled.count() == 1 || settled.wait(20000));
    QVERIFY(player.deviceAvailable());
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying(), 10000);
    // It runs out and the device is released; a new sound plays at once.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    player.play(TenthOfASecond());
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying(), 10000);
    QCOMPARE(settled.count(), 1);
}

void SoundPlayerTest::withoutASoundServerStaysSilentAndQuiet()
{
    if (QFileInfo::exists(QStringLiteral("/run/pulse/native")))
        QSKIP("this machine runs a system-wide sound server");
    QTemporaryDir runtime; // a user runtime folder without a sound server's socket
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qunsetenv("PULSE_SERVER");

    const WaveData click = TenthOfASecond();

    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Record);
    SoundPlayer player;
    player.play(click);
    const bool device = player.deviceAvailable();
    const bool playing = player.isPlaying();
    qInstallMessageHandler(previous);

    QVERIFY(!device);
    QVERIFY(!playing);
    QCOMPARE(g_messages, QStringList());
}

QTEST_MAIN(SoundPlayerTest)
#include "SoundPlayerTest.moc"
