// Addresses of the service's web pages that the launcher opens or shows.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

enum class WebLink { ForgotPassword, Register, HomePage, Donate };

// origin: the service origin, scheme and host without a trailing "/".
QUrl WebLinkUrl(WebLink link, const QString &origin);

// The invite page with the session's e-mail percent-encoded as a query value; nothing while
// logged out (the caller then plays the error sound and writes MustLogInFirstText of SessionTexts.h).
std::optional<QUrl> InviteUrl(const QString &origin, bool loggedIn, const QString &sessionEMail);

// origin + "/ads/ad" + adIndex + ".html"
QUrl AdPageUrl(const QString &origin, std::int32_t adIndex);
