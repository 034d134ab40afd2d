/*
 * Joins page addresses from the service origin and parses them strictly as already encoded text; a
 * malformed address gives an invalid QUrl instead of a repaired one.
 */
#include "session/WebLinks.h"

namespace {

QUrl FromEncoded(const QString &address)
{
    return QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
}

} // namespace

QUrl WebLinkUrl(WebLink link, const QString &origin)
{
    switch (link) {
    case WebLink::ForgotPassword:
        return FromEncoded(origin + QStringLiteral("/index.php?id=forgot-password"));
    case WebLink::Register:
        return FromEncoded(origin + QStringLiteral("/index.php?id=register"));
    case WebLink::HomePage:
        return FromEncoded(origin);
    case WebLink::Donate:
        return FromEncoded(origin + QStringLiteral("/index.php?id=donate"));
    }
    // Reached only with a value outside the enumeration; the result is an empty QUrl.
    return {};
}

std::optional<QUrl> InviteUrl(const QString &origin, bool loggedIn, const QString &sessionEMail)
{
    if (!loggedIn)
        return std::nullopt;
    return FromEncoded(origin + QStringLiteral("/index.php?id=invite-a-friend&user_email=")
                       + QString::fromLatin1(QUrl::toPercentEncoding(sessionEMail)));
}

QUrl AdPageUrl(const QString &origin, std::int32_t adIndex)
{
    return FromEncoded(origin + QStringLiteral("/ads/ad") + QString::number(adIndex)
                       + QStringLiteral(".html"));
}
