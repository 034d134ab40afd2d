#include "session/LoginRequest.h"

#include "session/SessionTexts.h"


// Reports only the first obstacle, so an offline server hides an outdated launcher, and that hides
// empty boxes. Versions are compared as text for equality: a launcher newer than the latest one is
// refused as well.
LoginRefusal CheckLogInAllowed(const QString &serverState, const QString &launcherVersion,
                               const QString &latestLauncherVersion, const QString &email,
                               const QString &password)
{
    if (serverState != QLatin1StringView("ON"))
        return LoginRefusal::ServerOffline;
    if (launcherVersion != latestLauncherVersion)
        return LoginRefusal::UpdateNeeded;
    if (email.isEmpty() || password.isEmpty())
        return LoginRefusal::MissingCredentials;
    return LoginRefusal::None;
}

QString LoginRefusalText(LoginRefusal refusal)
{
    switch (refusal) {
    case LoginRefusal::None:
        return {};
    case LoginRefusal::ServerOffline:
        return ServerOfflineText;
    case LoginRefusal::UpdateNeeded:
        return UpdateNeededText;
    case LoginRefusal::MissingCredentials:
        return MissingCredentialsText;
    }
    return {};
}

QString NormalizeLoginEMail(const QString &email)
{
    // ASCII only: a locale's own rules (Turkish dotless i) would change the address.
    QString lower = email;
    for (QChar &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lower;
}

// Both values go in exactly as passed; lower-casing the e-mail is left to NormalizeLoginEMail.
FormFields LoginRequestFields(const QString &email, const QString &password)
{
    return {{QStringLiteral("message"), QStringLiteral("LogIn Request.")},
            {QStringLiteral("email"), email},
            {QStringLiteral("password"), password}};
}

FormFields LogoffRequestFields(const QString &sessionEMail, const QString &loginId)
{
    return {{QStringLiteral("message"), QStringLiteral("LogOFF!")},
            {QStringLiteral("email"), sessionEMail},
            {QStringLiteral("loginid"), loginId}};
}
