#include "platform/TlsTrust.h"

#include <QFile>
#include <QSslSocket>
#include <QtGlobal>

namespace TlsTrust {

LoadedTrust BuildTrust(const QString &extraCaFile)
{
    LoadedTrust trust;
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    if (!extraCaFile.isEmpty()) {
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

    trust.configuration = QSslConfiguration::defaultConfiguration();
    trust.configuration.setCaCertificates(authorities);
    trust.configuration.setProtocol(QSsl::TlsV1_2OrLater);
    trust.configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return trust;
}

LoadedTrust InstallProgramTrust()
{
    LoadedTrust trust = BuildTrust(qEnvironmentVariable(ExtraCaFileVariable));
    QSslConfiguration::setDefaultConfiguration(trust.configuration);
    return trust;
}

bool ChainVerifiesWithProgramTrust(const QList<QSslCertificate> &chain, const QString &hostName)
{
    return !chain.isEmpty() && QSslCertificate::verify(chain, hostName).isEmpty();
}

} // namespace TlsTrust
