/*
 * Supplies the service origin and the scramble key from the build settings, the origin replaceable
 * through the environment.
 */
#include "catalog/ServiceConstants.h"

#include "BuildConfig.h"

namespace ServiceConstants {

QString ServiceOrigin()
{
    const QByteArray overridden = qgetenv("QUORVEL_SERVICE_ORIGIN");
    QString origin = overridden.isEmpty() ? QString::fromUtf8(BuildConfig::ServiceOrigin)
                                          : QString::fromUtf8(overridden);
    // The service paths start with "/", so "host//" is cut to "host".
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin;
}

QByteArray ScrambleKey()
{
    return QByteArray(BuildConfig::ScrambleKey);
}

} // namespace ServiceConstants
