// Starting a verified installer: owner-only executable, detached, no arguments, in the
// launcher's current folder; a start that fails is reported.
#include "SignedInstallerFixture.h"

#include "session/InstallerStarter.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

class InstallerStarterTest : public SignedInstallerFixture {};

TEST_F(InstallerStarterTest, StartsTheVerifiedCopyOwnerOnlyWithoutArgumentsInTheCurrentFolder)
{
    // Writes its argument count and folder, then renames the note into place.
    payload = "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$(pwd)\" > note.tmp && mv note.tmp started.txt\n";
    const InstallerVerification verified = verifyBytes(sign(payload, publisherKey));
    ASSERT_TRUE(verified.accepted()) << verified.message.toStdString();
    const TempWorkDir launcherFolder;

    const InstallerStart start = startVerifiedInstaller(verified.verifiedCopyPath);

    ASSERT_TRUE(start.started) << start.message.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(verified.verifiedCopyPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    const QString expected = QStringLiteral("0 %1\n").arg(QDir(launcherFolder.path()).canonicalPath());
    EXPECT_EQ(QString::fromLocal8Bit(waitForFile(launcherFolder.filePath(QStringLiteral("started.txt")))), expected);
}

TEST_F(InstallerStarterTest, ReportsAStartThatFails)
{
    const QString notAProgram = dir.filePath(QStringLiteral("garbage"));
    writeFile(notAProgram, QByteArray(64, '\x01'));
    const struct {
        const char *name;
        QString path;
    } cases[] = {
        {"not a program", notAProgram},
        {"missing file", dir.filePath(QStringLiteral("missing"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const InstallerStart start = startVerifiedInstaller(c.path);
        EXPECT_FALSE(start.started);
        EXPECT_FALSE(start.message.isEmpty());
    }
}
