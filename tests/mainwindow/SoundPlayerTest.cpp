// The sound player on a machine without a sound server: silent, and not a line in the log.
#include "platform/ui/SoundPlayer.h"

#include <QFileInfo>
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
};

void SoundPlayerTest::withoutASoundServerStaysSilentAndQuiet()
{
    if (QFileInfo::exists(QStringLiteral("/run/pulse/native")))
        QSKIP("this machine runs a system-wide sound server");
    QTemporaryDir runtime; // a user runtime folder without a sound server's socket
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qunsetenv("PULSE_SERVER");

    WaveData click;
    click.valid = true;
    click.sampleRate = 44100;
    click.channels = 2;
    click.bitsPerSample = 16;
    click.samples = QByteArray(44100 / 10 * 4, '\x10');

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
