/*
 * Builds the inputs for the self-update tests: a payload, signed installers made from it, and the
 * download and work folder inside a temporary directory. verifyBytes() is the short path: it
 * writes the bytes as the download, then verifies them with a fresh request(). Tests that change a
 * request take request() themselves after writeDownload().
 */
#include "SignedInstallerFixture.h"

#include "support/SignedInstaller.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed assertion leaves this function but not its caller, so the test goes on with the
    // failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray waitForFile(const QString &path)
{
    QDeadlineTimer deadline(60000);
    // A file that never appears ends the wait at the deadline, and the result is then empty.
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    return readFile(path);
}

SignedInstallerFixture::SignedInstallerFixture()
{
    // The bytes are the same on every run: 7, 138, 13 and so on. Because 131 is odd, each byte
    // value, zero included, turns up within 256 steps.
    for (int i = 0; i < 3000; ++i)
        payload.append(static_cast<char>((i * 131 + 7) & 0xFF));
    // QFile creates no folders, so Temp must exist before writeDownload() opens a file in it.
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
}

QByteArray SignedInstallerFixture::sign(const QByteArray &payload, const Ed25519::PrivateKey &key,
                                        const QString &version, const QByteArray &product)
{
    return SignedInstallerBytes(payload, key, version, product);
}

QString SignedInstallerFixture::hexOf(const Ed25519::PrivateKey &key)
{
    return PublicKeyHex(key);
}

QString SignedInstallerFixture::downloadPath() const
{
    return dir.filePath(QStringLiteral("Temp/QuorvelSetup.exe"));
}

QString SignedInstallerFixture::workFolder() const
{
    return dir.filePath(QStringLiteral("Temp"));
}

void SignedInstallerFixture::writeDownload(const QByteArray &bytes) const
{
    writeFile(downloadPath(), bytes);
}

InstallerVerifyRequest SignedInstallerFixture::request() const
{
    InstallerVerifyRequest request;
    request.downloadPath = downloadPath();
    request.publisherKeys = {hexOf(publisherKey), QString()};
    request.announcedVersion = QStringLiteral("1.0.0.2");
    request.runningVersion = QStringLiteral("1.0.0.1");
    request.workFolder = workFolder();
    return request;
}

InstallerVerification SignedInstallerFixture::verifyBytes(const QByteArray &bytes) const
{
    writeDownload(bytes);
    return verifyInstaller(request());
}

QStringList SignedInstallerFixture::workFolderEntries() const
{
    return QDir(workFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
