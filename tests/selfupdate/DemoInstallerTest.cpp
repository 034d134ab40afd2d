// The demo installer as the reference service ships it: built and signed by
// scripts/make-demo-installer.sh, accepted by the verifier with the printed key, and
// leaving the update marker in the launcher's folder when started.
#include "SignedInstallerFixture.h"

#include "session/InstallerStarter.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

struct ScriptRun {
    int exitCode = -1;
    QString output;
};

QString signTool()
{
    return QStringLiteral(QUORVEL_SIGN_TOOL);
}

QString demoScript()
{
    return QStringLiteral(QUORVEL_DEMO_INSTALLER_SCRIPT);
}

ScriptRun makeDemoInstaller(const QString &outDir, const QString &version)
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_SIGN"), signTool());
    script.setProcessEnvironment(env);
    script.start(QStringLiteral("bash"), {demoScript(), outDir, version});
    if (!script.waitForFinished(120000))
        return {};
    return {script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1,
            QString::fromLocal8Bit(script.readAllStandardOutput())};
}

} // namespace

class DemoInstallerTest : public SignedInstallerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(signTool()));
        ASSERT_TRUE(QFile::exists(demoScript()));
    }
};

TEST_F(DemoInstallerTest, SignedDemoInstallerVerifiesAndLeavesTheUpdateMarker)
{
    const QString out = dir.filePath(QStringLiteral("demo"));
    const ScriptRun first = makeDemoInstaller(out, QStringLiteral("1.0.0.2"));
    ASSERT_EQ(first.exitCode, 0);
    const QString publicKey = first.output.trimmed();
    EXPECT_EQ(Ed25519::publicKeyFromHex(publicKey).size(), Ed25519::PublicKeySize) << publicKey.toStdString();
    // A second run reuses the key pair.
    const ScriptRun second = makeDemoInstaller(out, QStringLiteral("1.0.0.2"));
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output.trimmed(), publicKey);

    ASSERT_TRUE(QFile::copy(QDir(out).filePath(QStringLiteral("QuorvelSetup.exe")), downloadPath()));
    InstallerVerifyRequest req = request();
    req.publisherKeys = {publicKey, QString()};
    const InstallerVerification verified = verifyInstaller(req);
    ASSERT_TRUE(verified.accepted()) << verified.message.toStdString();

    const TempWorkDir launcherFolder;
    const InstallerStart start = startVerifiedInstaller(verified.verifiedCopyPath);
    ASSERT_TRUE(start.started) << start.message.toStdString();
    EXPECT_EQ(waitForFile(launcherFolder.filePath(QStringLiteral("update-installed.txt"))), QByteArray("1.0.0.2\n"));
}

TEST_F(DemoInstallerTest, RefusesAVersionThatIsNotFourNumbers)
{
    for (const char *version : {"1.0.2", "1.0.0.2/x", "1.0.0.70000"}) {
        SCOPED_TRACE(version);
        EXPECT_NE(makeDemoInstaller(dir.filePath(QStringLiteral("demo")), QString::fromLatin1(version)).exitCode, 0);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("demo/QuorvelSetup.exe"))));
    }
}
