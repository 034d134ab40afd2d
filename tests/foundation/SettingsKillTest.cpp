// The settings files survive a launcher killed while it writes them: a separate process
// saves both files in a loop and is killed with SIGKILL at varying moments, 200 times; after
// every kill both files are whole and hold one of the states that were written, and the next
// start removes the temporary files the kills left.
#include "session/GridFile.h"
#include "session/LocalSettings.h"
#include "support/TempWorkDir.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
constexpr int Kills = 200;
constexpr int StartTimeoutMs = 60000; // generous: the machine may be busy
} // namespace

TEST(SettingsKill, BothFilesStayWholeThrough200Kills)
{
    TempWorkDir dir;
    QRandomGenerator random(20261216); // fixed: every run kills at the same offsets
    const QRegularExpression email(QStringLiteral("^player(\\d+)@example\\.org$"));
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess writer;
        writer.setProgram(QStringLiteral(QUORVEL_SETTINGS_WRITER));
        writer.setWorkingDirectory(dir.path());
        writer.start();
        ASSERT_TRUE(writer.waitForReadyRead(StartTimeoutMs)) << writer.errorString().toStdString();
        ASSERT_EQ(writer.readLine().trimmed(), "writing");
        // From right away to a few milliseconds into the loop: the kill lands at varying
        // points of the write, rename and flush.
        QThread::usleep(random.bounded(5000));
        ASSERT_EQ(::kill(pid_t(writer.processId()), SIGKILL), 0);
        ASSERT_TRUE(writer.waitForFinished(StartTimeoutMs));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);

        CellTable credentials;
        ASSERT_TRUE(LoadGridFile(credentials, QStringLiteral("Quorvel.dat")));
        ASSERT_EQ(credentials.cell(2, 0), QStringLiteral("Y"));
        const auto match = email.match(credentials.cell(0, 0));
        ASSERT_TRUE(match.hasMatch()) << credentials.cell(0, 0).toStdString();
        const SavedCredentials saved = LocalSettings("Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&").LoadSavedCredentials();
        ASSERT_EQ(saved.password, QStringLiteral("pw-") + match.captured(1)); // email and password of one save

        CellTable config;
        ASSERT_TRUE(LoadGridFile(config, QStringLiteral("config.dat")));
        ASSERT_EQ(config.cell(0, 0), QStringLiteral("Sounds"));
        ASSERT_TRUE(config.cell(0, 1) == QStringLiteral("Yes") || config.cell(0, 1) == QStringLiteral("No"))
            << config.cell(0, 1).toStdString();
    }
    // What the kills cut short between a temporary file and its rename goes at the next start.
    LocalSettings("Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&").RemoveInterruptedSaves();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("config.dat"), QStringLiteral("Quorvel.dat")}));
}
