// What "Log In" checks before sending, and the fields of the login and logoff requests.
#pragma once

#include "platform/FormFields.h"

#include <QString>

enum class LoginRefusal {
    None,
    ServerOffline,      // ServerState is not exactly "ON"
    UpdateNeeded,       // LauncherVersion differs from LatestLauncherVersion
    MissingCredentials, // e-mail or password empty
};

// The checks of the "Log In" button, in their order: the first that fails is the answer.
LoginRefusal CheckLogInAllowed(const QString &serverState, const QString &launcherVersion,
                               const QString &latestLauncherVersion, const QString &email,
                               const QString &password);

// The console line of a refusal (empty for None).
QString LoginRefusalText(LoginRefusal refusal);

// E-mail addresses are sent, saved and shown in lower case (ASCII letters only, whatever
// the locale).
QString NormalizeLoginEMail(const QString &email);

FormFields LoginRequestFields(const QString &email, const QString &password);
FormFields LogoffRequestFields(const QString &sessionEMail, const QString &loginId);
