#include "platform/TlsTrust.h"

#include <QFile>
#include <QSslSocket>
#include <QtGlobal>

#include <future>

namespace TlsTrust {

LoadedTrust BuildTrust(const QString &extraCaFile)
{
    // Built on Qt's own default as it was before any trust was installed, so installing again
    // without the extra file drops authorities an earlier install added.
    static const QSslConfiguration qtDefault = QSslConfiguration::defaultConfiguration();
    LoadedTrust trust;
    trust.configuration = qtDefault;
    trust.configuration.setProtocol(QSsl::TlsV1_2OrLater);
    trust.configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Without extra authorities the default configuration already trusts the system's, which
    // the TLS library then looks up on demand; reading them all here takes some 300 ms.
    if (extraCaFile.isEmpty())
        return trust;
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    {
        QFile file(extraCaFile);
        if (!file.open(QIODevice::ReadOnly)) {
            trust.problem = QStringLiteral("cannot read %1: %2").arg(extraCaFile, file.errorString());
        } else {
            trust.extraAuthorities = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
            if (trust.extraAuthorities.isEmpty())
                trust.problem = QStringLiteral("no PEM certificate in %1").arg(extraCaFile);
        }
        authorities += trust.extraAuthorities;
    }
    trust.configuration.setCaCertificates(authorities);
    return trust;
}

LoadedTrust InstallProgramTrust()
{
    LoadedTrust trust = BuildTrust(qEnvironmentVariable(ExtraCaFileVariable));
    QSslConfiguration::setDefaultConfiguration(trust.configuration);
    return trust;
}

namespace {
bool ensured = false;

std::future<LoadedTrust> &PreparedTrust()
{
    static std::future<LoadedTrust> prepared;
    return prepared;
}
} // namespace

void PrepareProgramTrust()
{
    std::future<LoadedTrust> &prepared = PreparedTrust();
    if (!prepared.valid())
        prepared = std::async(std::launch::async, [extraCaFile = qEnvironmentVariable(ExtraCaFileVariable)] {
            return BuildTrust(extraCaFile);
        });
}

const LoadedTrust &EnsureProgramTrust()
{
    static const LoadedTrust trust = [] {
        PrepareProgramTrust();
        LoadedTrust installed = PreparedTrust().get();
        QSslConfiguration::setDefaultConfiguration(installed.configuration);
        ensured = true;
        if (!installed.problem.isEmpty())
            qWarning("%s", qPrintable(installed.problem));
        return installed;
    }();
    return trust;
}

bool ProgramTrustEnsured()
{
    return ensured;
}

bool ChainVerifiesWithProgramTrust(const QList<QSslCertificate> &chain, const QString &hostName)
{
    EnsureProgramTrust();
    return !chain.isEmpty() && QSslCertificate::verify(chain, hostName).isEmpty();
}

} // namespace TlsTrust
