// The trailer's wire format, version texts, key files and the signer.
#include "SignedInstallerFixture.h"

#include "session/InstallerSigner.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <sys/stat.h>

namespace {

quint64 le64(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

} // namespace

TEST(InstallerVersionTest, ParsesOnlyFourPlainNumbersUpTo65535)
{
    for (const char *text : {"1.0.0.2", "0.0.0.0", "65535.10.2.3"}) {
        const auto version = InstallerTrailer::Version::parse(QString::fromLatin1(text));
        ASSERT_TRUE(version) << text;
        EXPECT_EQ(version->text(), QString::fromLatin1(text));
    }
    for (const char *text : {"", "1.0.0", "1.0.0.2.3", "1.0.0.02", "1.0.0.65536", "1.0.0.-1", "1.0.0.+1",
                             "1..0.2", " 1.0.0.2", "1.0.0.2 ", "a.b.c.d", "1.0.0.999999"})
        EXPECT_FALSE(InstallerTrailer::Version::parse(QString::fromLatin1(text))) << text;
}

class InstallerTrailerTest : public SignedInstallerFixture {
protected:
    // Runs a command, returning its exit code (-1 when it could not run).
    static int run(const QString &program, const QStringList &args)
    {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }
};

// The layout documented in README.md, read byte by byte, and the signature checked by the
// openssl command, so that another implementation can verify our installers.
TEST_F(InstallerTrailerTest, SignedFileFollowsTheDocumentedLayout)
{
    const QByteArray file = sign(payload, publisherKey, QStringLiteral("10.2.3.65535"));
    ASSERT_EQ(file.size(), payload.size() + 208);
    ASSERT_EQ(file.left(payload.size()), payload);
    const QByteArray trailer = file.right(208);
    const QByteArray block = trailer.left(132);

    EXPECT_EQ(block.left(8), QByteArray("QVSIGBLK"));
    EXPECT_EQ(qFromLittleEndian<quint16>(block.constData() + 8), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(block.constData() + 10), 0);
    EXPECT_EQ(block.mid(12, 8),
              QCryptographicHash::hash(publisherKey.publicKey(), QCryptographicHash::Sha256).left(8));
    EXPECT_EQ(le64(block, 20), static_cast<quint64>(payload.size()));
    EXPECT_EQ(block.mid(28, 64), QCryptographicHash::hash(payload, QCryptographicHash::Sha512));
    EXPECT_EQ(block.mid(92, 8), QByteArray::fromHex("0a0002000300ffff"));
    EXPECT_EQ(block.mid(100, 32), QByteArray("quorvel-launcher") + QByteArray(16, '\0'));
    EXPECT_EQ(qFromLittleEndian<quint32>(trailer.constData() + 196), 208u);
    EXPECT_EQ(trailer.right(8), QByteArray("QVSIGEND"));

    const QString keyFile = dir.filePath(QStringLiteral("publisher.key"));
    const QString publicPem = dir.filePath(QStringLiteral("publisher.pub.pem"));
    const QString message = dir.filePath(QStringLiteral("message"));
    const QString signature = dir.filePath(QStringLiteral("signature"));
    QString error;
    ASSERT_TRUE(publisherKey.save(keyFile, &error)) << error.toStdString();
    writeFile(message, QByteArray("Quorvel installer signature v1") + block);
    writeFile(signature, trailer.mid(132, 64));
    ASSERT_EQ(run(QStringLiteral("openssl"), {"pkey", "-in", keyFile, "-pubout", "-out", publicPem}), 0);
    EXPECT_EQ(run(QStringLiteral("openssl"), {"pkeyutl", "-verify", "-pubin", "-inkey", publicPem, "-rawin",
                                              "-in", message, "-sigfile", signature}), 0);
}

TEST_F(InstallerTrailerTest, DecodeRejectsBlocksOurSignerNeverWrites)
{
    InstallerTrailer::SignedBlock block;
    block.keyId = QByteArray(8, 'k');
    block.payloadSha512 = QByteArray(64, 'd');
    block.productId = "quorvel-launcher";
    const QByteArray good = InstallerTrailer::encodeBlock(block);
    ASSERT_TRUE(InstallerTrailer::decodeBlock(good));
    const struct {
        const char *name;
        qsizetype offset;
        char value;
    } cases[] = {
        {"reserved bytes set", 10, 1},
        {"empty product id", 100, 0},
        {"product id with a blank", 105, ' '},
        {"bytes after the product id's end", 120, 'x'},
        {"product id without an end", 131, 'x'},
    };
    for (const auto &c : cases) {
        QByteArray bytes = good;
        bytes[c.offset] = c.value;
        EXPECT_FALSE(InstallerTrailer::decodeBlock(bytes)) << c.name;
    }
}

TEST_F(InstallerTrailerTest, KeyFilesAreOwnerOnlyNeverOverwrittenAndReadBack)
{
    const QString keyFile = dir.filePath(QStringLiteral("publisher.key"));
    QString error;
    ASSERT_TRUE(publisherKey.save(keyFile, &error)) << error.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_FALSE(otherKey.save(keyFile, &error));
    EXPECT_FALSE(error.isEmpty());

    const Ed25519::PrivateKey loaded = Ed25519::PrivateKey::load(keyFile, &error);
    ASSERT_TRUE(loaded.isValid()) << error.toStdString();
    EXPECT_EQ(loaded.publicKey(), publisherKey.publicKey());

    const QString notAKey = dir.filePath(QStringLiteral("not-a-key"));
    writeFile(notAKey, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    for (const QString &path : {notAKey, dir.filePath(QStringLiteral("missing"))}) {
        error.clear();
        EXPECT_FALSE(Ed25519::PrivateKey::load(path, &error).isValid()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(InstallerTrailerTest, SignerAppendsTheTrailerTheVerifierAccepts)
{
    const QString in = dir.filePath(QStringLiteral("payload"));
    writeFile(in, payload);
    QString error;
    ASSERT_TRUE(signInstaller(publisherKey, {in, downloadPath(), *InstallerTrailer::Version::parse(u"1.0.0.2"),
                                             LauncherProductId}, &error))
        << error.toStdString();
    const QByteArray signedBytes = readFile(downloadPath());
    EXPECT_EQ(signedBytes, sign(payload, publisherKey)) << "Ed25519 signatures are deterministic";

    const InstallerVerification result = verifyInstaller(request());
    ASSERT_TRUE(result.accepted()) << result.message.toStdString();
    EXPECT_EQ(readFile(result.verifiedCopyPath), payload);
}

TEST_F(InstallerTrailerTest, SignerRefusesBadInputAndWritesNothing)
{
    const QString in = dir.filePath(QStringLiteral("payload"));
    const QString out = dir.filePath(QStringLiteral("signed"));
    writeFile(in, payload);
    const InstallerTrailer::Version version{{1, 0, 0, 2}};
    const struct {
        const char *name;
        InstallerSignRequest request;
    } cases[] = {
        {"missing payload", {dir.filePath(QStringLiteral("missing")), out, version, LauncherProductId}},
        {"empty product id", {in, out, version, ""}},
        {"product id too long", {in, out, version, QByteArray(32, 'p')}},
        {"product id with a blank", {in, out, version, "quorvel launcher"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(signInstaller(publisherKey, c.request, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
}
