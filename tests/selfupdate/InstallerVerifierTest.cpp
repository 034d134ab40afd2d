// Verification of downloaded launcher installers: every refusal, the good path, and that
// the copy holds the verified bytes whatever happens to the download afterwards.
#include "SignedInstallerFixture.h"

#include "session/InstallerSigner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

namespace {

using Tamper = std::function<QByteArray(QByteArray)>;
constexpr qsizetype TrailerStart = -InstallerTrailer::Size;  // offsets counted from the end

struct TamperCase {
    const char *name;
    Tamper tamper;
    InstallerRefusal expected;
};

// Flips the bits of one byte; a negative offset counts from the end of the file.
Tamper flipByte(qsizetype offset)
{
    return [offset](QByteArray bytes) {
        const qsizetype at = offset < 0 ? bytes.size() + offset : offset;
        bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    };
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

} // namespace

class InstallerVerifierTest : public SignedInstallerFixture {};

TEST_F(InstallerVerifierTest, RefusesEveryTampering)
{
    using R = InstallerRefusal;
    const qsizetype block = TrailerStart;
    const std::vector<TamperCase> cases = {
        {"unsigned payload", [this](QByteArray) { return payload; }, R::NoTrailer},
        {"empty file", [](QByteArray) { return QByteArray(); }, R::NoTrailer},
        {"shorter than a trailer", [](QByteArray b) { return b.left(100); }, R::NoTrailer},
        {"last byte cut", [](QByteArray b) { return b.chopped(1); }, R::NoTrailer},
        {"half the trailer cut", [](QByteArray b) { return b.chopped(100); }, R::NoTrailer},
        {"payload byte removed", [](QByteArray b) { return b.remove(10, 1); }, R::Truncated},
        {"payload cut in half", [this](QByteArray b) { return b.remove(0, payload.size() / 2); }, R::Truncated},
        {"byte inserted into payload", [](QByteArray b) { return b.insert(10, 'x'); }, R::Extended},
        {"bytes inserted before trailer",
         [this](QByteArray b) { return b.insert(payload.size(), QByteArray(512, 'x')); }, R::Extended},
        {"bytes appended after trailer", [](QByteArray b) { return b + "appended"; }, R::NoTrailer},
        {"trailer appended twice",
         [](QByteArray b) { return b + b.right(InstallerTrailer::Size); }, R::Extended},
        {"first payload byte changed", flipByte(0), R::ContentChanged},
        {"middle payload byte changed", flipByte(1500), R::ContentChanged},
        {"last payload byte changed", flipByte(TrailerStart - 1), R::ContentChanged},
        {"block magic changed", flipByte(block), R::UnsupportedFormat},
        {"format version changed", flipByte(block + 8), R::UnsupportedFormat},
        {"reserved bytes changed", flipByte(block + 10), R::BadSignature},
        {"key id changed", flipByte(block + 12), R::UnknownKey},
        {"payload length changed", flipByte(block + 20), R::BadSignature},
        {"payload digest changed", flipByte(block + 28), R::BadSignature},
        {"version changed", flipByte(block + 92), R::BadSignature},
        {"product id changed", flipByte(block + 100), R::BadSignature},
        {"first signature byte changed", flipByte(block + 132), R::BadSignature},
        {"last signature byte changed", flipByte(block + 195), R::BadSignature},
        {"trailer length changed", flipByte(-9), R::NoTrailer},
        {"end magic changed", flipByte(-1), R::NoTrailer},
    };
    const QByteArray good = sign(payload, publisherKey);
    for (const TamperCase &c : cases) {
        SCOPED_TRACE(c.name);
        const InstallerVerification result = verifyBytes(c.tamper(good));
        EXPECT_EQ(result.refusal, c.expected);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_TRUE(result.verifiedCopyPath.isEmpty());
        EXPECT_FALSE(QFile::exists(downloadPath())) << "a refused download is deleted";
        EXPECT_EQ(workFolderEntries(), QStringList()) << "no copy is left behind";
    }
}

TEST_F(InstallerVerifierTest, RefusesEveryChangedTrailerByte)
{
    const QByteArray good = sign(payload, publisherKey);
    for (qsizetype offset = good.size() - InstallerTrailer::Size; offset < good.size(); ++offset) {
        const InstallerVerification result = verifyBytes(flipByte(offset)(good));
        EXPECT_FALSE(result.accepted()) << "byte " << offset << " of the trailer";
    }
}

TEST_F(InstallerVerifierTest, RefusesKeysVersionsAndProductsOtherThanOurs)
{
    using R = InstallerRefusal;
    // Signed by another key, but naming our key in the block.
    InstallerTrailer::SignedBlock forged = InstallerTrailer::decodeBlock(
        sign(payload, otherKey).right(InstallerTrailer::Size).left(InstallerTrailer::BlockSize)).value();
    forged.keyId = Ed25519::keyId(publisherKey.publicKey());

    struct Case {
        const char *name;
        QByteArray bytes;
        QString announced;
        R expected;
    } const cases[] = {
        {"another key", sign(payload, otherKey), "1.0.0.2", R::UnknownKey},
        {"another key under our key id", payload + signedTrailer(otherKey, forged), "1.0.0.2", R::BadSignature},
        {"newer version than announced", sign(payload, publisherKey, "1.0.0.3"), "1.0.0.2", R::WrongVersion},
        {"older version than announced", sign(payload, publisherKey, "1.0.0.1"), "1.0.0.2", R::WrongVersion},
        {"nothing announced yet", sign(payload, publisherKey), "", R::WrongVersion},
        {"announced with a leading zero", sign(payload, publisherKey), "1.0.0.02", R::WrongVersion},
        {"another product", sign(payload, publisherKey, "1.0.0.2", "other-product"), "1.0.0.2", R::WrongProduct},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeDownload(c.bytes);
        InstallerVerifyRequest req = request();
        req.announcedVersion = c.announced;
        const InstallerVerification result = verifyInstaller(req);
        EXPECT_EQ(result.refusal, c.expected);
        EXPECT_FALSE(QFile::exists(downloadPath()));
        EXPECT_EQ(workFolderEntries(), QStringList());
    }
}

// No rollback: the signed version must be newer than the running launcher, even when the
// service announces exactly that version.
TEST_F(InstallerVerifierTest, AcceptsOnlyVersionsNewerThanTheRunningLauncher)
{
    struct Case {
        const char *name;
        QString version; // signed and announced
        QString running;
        InstallerRefusal expected;
    } const cases[] = {
        {"older, as announced", "0.9.0.0", "1.0.0.1", InstallerRefusal::NotNewer},
        {"older in the last part", "1.0.0.0", "1.0.0.1", InstallerRefusal::NotNewer},
        {"the running version itself", "1.0.0.1", "1.0.0.1", InstallerRefusal::NotNewer},
        {"running version unknown", "1.0.0.2", "", InstallerRefusal::NotNewer},
        {"running version not a version", "1.0.0.2", "1.0.1", InstallerRefusal::NotNewer},
        {"newer by a part compared as a number", "1.0.0.10", "1.0.0.9", InstallerRefusal::None},
        {"newer in the first part", "2.0.0.0", "1.65535.65535.65535", InstallerRefusal::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeDownload(sign(payload, publisherKey, c.version));
        InstallerVerifyRequest req = request();
        req.announcedVersion = c.version;
        req.runningVersion = c.running;
        const InstallerVerification result = verifyInstaller(req);
        EXPECT_EQ(result.refusal, c.expected) << result.message.toStdString();
        EXPECT_EQ(QFile::exists(downloadPath()), c.expected == InstallerRefusal::None);
        if (c.expected == InstallerRefusal::NotNewer && !c.running.isEmpty() && c.running.count(u'.') == 3) {
            EXPECT_EQ(result.message, QStringLiteral("The installer is version %1, not newer than this launcher's %2.")
                                          .arg(c.version, c.running));
        }
    }
}

TEST_F(InstallerVerifierTest, RefusesEverythingWithoutAValidPublisherKey)
{
    struct Case {
        const char *name;
        QStringList keys;
        InstallerRefusal expected;
    } const cases[] = {
        {"default build: both keys empty", {QString(), QString()}, InstallerRefusal::NoPublisherKey},
        {"no keys at all", {}, InstallerRefusal::NoPublisherKey},
        {"key too short", {hexOf(publisherKey).left(62)}, InstallerRefusal::BadPublisherKey},
        {"key not hexadecimal", {hexOf(publisherKey).replace(0, 1, u'g')}, InstallerRefusal::BadPublisherKey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeDownload(sign(payload, publisherKey));
        InstallerVerifyRequest req = request();
        req.publisherKeys = c.keys;
        EXPECT_EQ(verifyInstaller(req).refusal, c.expected);
        EXPECT_FALSE(QFile::exists(downloadPath()));
    }
}

TEST_F(InstallerVerifierTest, RefusesAMissingDownload)
{
    const InstallerVerification result = verifyInstaller(request());
    EXPECT_EQ(result.refusal, InstallerRefusal::Unreadable);
    EXPECT_FALSE(result.message.isEmpty());
}

TEST_F(InstallerVerifierTest, AcceptsOurInstallerAndCopiesItsPayloadPrivately)
{
    // Larger than one read chunk, so the copy loop runs more than once.
    payload = QByteArray(1024 * 1024 + 4097, '\0');
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>((i * 7919) >> 3);
    const QByteArray signedBytes = sign(payload, publisherKey);

    const InstallerVerification result = verifyBytes(signedBytes);

    ASSERT_TRUE(result.accepted()) << result.message.toStdString();
    EXPECT_EQ(result.version, QStringLiteral("1.0.0.2"));
    EXPECT_EQ(readFile(result.verifiedCopyPath), payload);
    EXPECT_EQ(QFileInfo(result.verifiedCopyPath).fileName(), QStringLiteral("QuorvelSetup.exe"));
    const QString folder = QFileInfo(result.verifiedCopyPath).absolutePath();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(workFolder()).absolutePath());
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(result.verifiedCopyPath), 0600u);
    EXPECT_EQ(readFile(downloadPath()), signedBytes) << "an accepted download is left as it was";
}

TEST_F(InstallerVerifierTest, AcceptsTheNextKeyAndMakesAFreshFolderEachTime)
{
    InstallerVerifyRequest req = request();
    req.publisherKeys = {hexOf(otherKey), hexOf(publisherKey)};
    QStringList copies;
    for (const Ed25519::PrivateKey *key : {&publisherKey, &otherKey}) {
        writeDownload(sign(payload, *key));
        const InstallerVerification result = verifyInstaller(req);
        ASSERT_TRUE(result.accepted()) << result.message.toStdString();
        EXPECT_EQ(readFile(result.verifiedCopyPath), payload);
        copies.append(result.verifiedCopyPath);
    }
    EXPECT_NE(QFileInfo(copies[0]).absolutePath(), QFileInfo(copies[1]).absolutePath());
}

TEST_F(InstallerVerifierTest, CopiesTheCheckedFileEvenWhenItsNameIsReplacedAfterTheCheck)
{
    const QString evil = dir.filePath(QStringLiteral("evil"));
    writeFile(evil, sign(QByteArray("#!/bin/sh\necho evil\n"), otherKey));
    InstallerVerifyRequest req = request();
    req.afterSignatureCheck = [&] { ASSERT_EQ(::rename(QFile::encodeName(evil), QFile::encodeName(downloadPath())), 0); };
    writeDownload(sign(payload, publisherKey));

    const InstallerVerification result = verifyInstaller(req);

    ASSERT_TRUE(result.accepted()) << result.message.toStdString();
    EXPECT_EQ(readFile(result.verifiedCopyPath), payload);
}

TEST_F(InstallerVerifierTest, RefusesAFileChangedInPlaceBetweenCheckAndCopy)
{
    const struct {
        const char *name;
        std::function<void(QFile &)> change;
    } cases[] = {
        {"byte overwritten", [](QFile &f) { f.seek(5); f.write("X"); }},
        {"file shortened", [](QFile &f) { f.resize(100); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InstallerVerifyRequest req = request();
        req.afterSignatureCheck = [&] {
            QFile file(downloadPath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            c.change(file);
        };
        writeDownload(sign(payload, publisherKey));
        EXPECT_EQ(verifyInstaller(req).refusal, InstallerRefusal::ContentChanged);
        EXPECT_FALSE(QFile::exists(downloadPath()));
        EXPECT_EQ(workFolderEntries(), QStringList());
    }
}
