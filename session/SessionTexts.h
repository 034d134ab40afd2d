// Console lines of the session handlers that are not replies of the service.
#pragma once

#include <QString>

// Added to the console's lines directly (the panel does not pop up) when a login request
// got no reply in time.
inline constexpr QLatin1StringView LoginTimeoutText("LogIn server time out!");

// After a login whose password cannot be kept in the settings file as typed.
inline constexpr QLatin1StringView PasswordNotSavedText(
    "Password not saved: it has characters the settings file can't keep.");
// Added quietly when the saved password could not be had from the keyring at start.
inline constexpr QLatin1StringView SavedPasswordUnreadableText(
    "The saved password could not be read from the keyring: please log in.");

// A settings file could not be replaced; the old one stays as it was.
inline QString SettingsNotSavedLine(const QString &fileName, const QString &reason)
{
    return QStringLiteral("The settings could not be saved to %1: %2").arg(fileName, reason);
}

// Written by the log-out button and by the exit sequence.
inline QString ByeByeLine(const QString &userName)
{
    return QStringLiteral("Bye bye ") + userName + QStringLiteral("...");
}
