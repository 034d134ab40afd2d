// Console lines of the session handlers that are not replies of the service.
#pragma once

#include "platform/TranslatedText.h"

#include <QString>

// Added to the console's lines directly (the panel does not pop up) when a login request
// got no reply in time.
inline constexpr TranslatedText LoginTimeoutText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "LogIn server time out!")};

// After a login whose password cannot be kept in the settings file as typed.
inline constexpr TranslatedText PasswordNotSavedText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Password not saved: it has characters the settings file can't keep.")};
// Added quietly when the saved password could not be had from the keyring at start.
inline constexpr TranslatedText SavedPasswordUnreadableText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "The saved password could not be read from the keyring: please log in.")};

// Invite a friend while logged out.
inline constexpr TranslatedText MustLogInFirstText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "You must Log In first!")};

// A settings file could not be replaced; the old one stays as it was.
inline QString SettingsNotSavedLine(const QString &fileName, const QString &reason)
{
    return QCoreApplication::translate("SessionTexts", "The settings could not be saved to %1: %2").arg(fileName, reason);
}

// Written by the log-out button and by the exit sequence.
inline QString ByeByeLine(const QString &userName)
{
    return QCoreApplication::translate("SessionTexts", "Bye bye %1...").arg(userName);
}

// Why the Log In button did nothing (LoginRefusalText).
inline constexpr TranslatedText ServerOfflineText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Server Is OFFLINE !")};
inline constexpr TranslatedText UpdateNeededText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "You need to Update Quorvel !")};
inline constexpr TranslatedText MissingCredentialsText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Please enter your E-mail and Password to Log In !")};

// The console's words for the login endpoint's keywords; the keywords themselves are protocol.
inline constexpr TranslatedText LogInFailedText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "LogIn failed!")};
inline constexpr TranslatedText LogOffOkText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "LogOff successful.")};
inline constexpr TranslatedText LogOffErrorText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Error Loging Off.")};
inline constexpr TranslatedText AccountDisabledText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Your account is disabled!")};
inline constexpr TranslatedText WrongUserOrPasswordText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Wrong Username or Password!")};
inline constexpr TranslatedText MaxClientsReachedText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Maximum clients online is reached! Please try again later.")};
inline constexpr TranslatedText CommandsHintText{"SessionTexts", QT_TRANSLATE_NOOP("SessionTexts", "Type '/?' to display commands.")};

// The first console line of a granted login.
inline QString WelcomeLine(const QString &userName)
{
    //: %1 is the player's user name as the service sent it.
    return QCoreApplication::translate("SessionTexts", "Welcome %1.").arg(userName);
}
