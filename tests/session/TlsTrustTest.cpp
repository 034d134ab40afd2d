/*
 * Runs real HTTPS posts against a local scripted peer and checks that its reply comes through only
 * while its authority file is installed as extra trust. The first test goes through the same cycle
 * three times: set or unset the environment variable, install the trust, then post and verify the
 * chain. The order matters, because the post takes its trust from the last installation and not
 * from an argument. The second test builds trust from unusable files without installing it.
 */
#include "platform/FormPostClient.h"
#include "platform/TlsTrust.h"
#include "tests/support/ScriptedHttpsPeer.h"

#include <QTemporaryDir>
#include <QTest>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Posts once and tells what came back: the body, or nothing after a failure.
std::optional<QByteArray> PostOnce(const QUrl &url)
{
    FormPostClient client(3000);
    std::optional<QByteArray> body;
    bool ended = false;
    QObject::connect(&client, &FormPostClient::requestCompleted,
                     [&](quint64, const QByteArray &b) { body = b; ended = true; });
    // A failure leaves the body unset, so it stays distinct from a successful but empty reply.
    QObject::connect(&client, &FormPostClient::requestFailed, [&] { ended = true; });
    client.post(url, {{"message", "Keep Me Loged!"}});
    // Waiting runs the event loop that delivers both signals. A wait that runs out is reported
    // here, since the empty result alone would look like the refusal some callers expect.
    if (!QTest::qWaitFor([&] { return ended; }, 20000))
        ADD_FAILURE() << "the request never ended";
    return body;
}

} // namespace

TEST(TlsTrust, ThePeerIsTrustedOnlyThroughTheExtraAuthority)
{
    ScriptedHttpsPeer peer;
    ASSERT_TRUE(peer.isListening());
    peer.setReply("/game/check.server.php", ScriptedReply::Text("ON!|"));
    const QUrl url(peer.origin() + "/game/check.server.php");
    const QList<QSslCertificate> chain =
        QSslCertificate::fromData(peer.certificates().serverPem, QSsl::Pem);

    qunsetenv(TlsTrust::ExtraCaFileVariable);
    const TlsTrust::LoadedTrust system = TlsTrust::InstallProgramTrust();
    EXPECT_TRUE(system.problem.isEmpty());
    EXPECT_TRUE(system.extraAuthorities.isEmpty());
    EXPECT_EQ(PostOnce(url), std::nullopt);
    // The refusal comes before the form is sent: the peer has recorded no request.
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_FALSE(TlsTrust::ChainVerifiesWithProgramTrust(chain, "127.0.0.1"));

    qputenv(TlsTrust::ExtraCaFileVariable, peer.authorityFile().toLocal8Bit());
    const TlsTrust::LoadedTrust extra = TlsTrust::InstallProgramTrust();
    EXPECT_EQ(extra.extraAuthorities.size(), 1);
    EXPECT_EQ(extra.configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
    EXPECT_EQ(extra.configuration.protocol(), QSsl::TlsV1_2OrLater);
    EXPECT_EQ(PostOnce(url), QByteArray("ON!|"));
    EXPECT_TRUE(TlsTrust::ChainVerifiesWithProgramTrust(chain, "127.0.0.1"));
    // The authority is accepted here, but the certificate doesn't match this host name.
    EXPECT_FALSE(TlsTrust::ChainVerifiesWithProgramTrust(chain, "games.example.org"));

    // Installed again without the file, the trust is the system's alone once more.
    qunsetenv(TlsTrust::ExtraCaFileVariable);
    const TlsTrust::LoadedTrust again = TlsTrust::InstallProgramTrust();
    EXPECT_TRUE(again.extraAuthorities.isEmpty());
    EXPECT_EQ(again.configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
    EXPECT_EQ(PostOnce(url), std::nullopt);
    EXPECT_FALSE(TlsTrust::ChainVerifiesWithProgramTrust(chain, "127.0.0.1"));
}

TEST(TlsTrust, AnUnusableExtraFileAddsNothingAndKeepsVerification)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.pem");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a certificate\n");
    // Closing flushes the text to disk before BuildTrust reads the file by its path.
    file.close();

    for (const QString &path : {garbage, dir.filePath("missing.pem")}) {
        SCOPED_TRACE(path.toStdString());
        const TlsTrust::LoadedTrust trust = TlsTrust::BuildTrust(path);
        EXPECT_FALSE(trust.problem.isEmpty());
        EXPECT_TRUE(trust.extraAuthorities.isEmpty());
        EXPECT_EQ(trust.configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
        // Neither file adds to or removes from the system's authorities, judged by their number.
        EXPECT_EQ(trust.configuration.caCertificates().size(),
                  QSslConfiguration::systemCaCertificates().size());
    }
}
