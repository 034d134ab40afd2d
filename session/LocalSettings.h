// The two local settings files in the current directory: "Quorvel.dat" (the saved e-mail,
// the scrambled password and the save choice) and "config.dat" (the sound switch, and the
// download speed limit once the player has set one).
// GUI-free: the window fills its login box from the results and shows configFileError.
#pragma once

#include "session/CellTable.h"

#include <QByteArray>
#include <QFileDevice>
#include <QObject>
#include <QString>
#include <optional>

struct SavedCredentials {
    QString email;
    QString password;
    bool saved = false; // `CredentialsSaved`, and the state of the save box
    // The save box was checked, but the password would not come back from the file as typed
    // (blanks, characters beyond Latin-1): nothing was saved.
    bool passwordRefused = false;
    // The login is saved but its password is still being read from the desktop's keyring
    // (see CredentialStore): the password box fills when it arrives.
    bool passwordPending = false;
};

// Whether the password comes back unchanged from the credentials file's scrambled cell.
bool PasswordSurvivesCredentialsFile(const QString &password, const QByteArray &scrambleKey);

class LocalSettings : public QObject {
    Q_OBJECT
public:
    explicit LocalSettings(QByteArray scrambleKey, QObject *parent = nullptr);

    // Reads "Quorvel.dat", creating it (empty, not saved) when missing.
    SavedCredentials LoadSavedCredentials();
    // Stores the login box when saveChecked, otherwise forgets it; returns what the login
    // box shows afterwards (empty boxes when not saved). A password that would come back
    // changed is not stored: the file then holds nothing, as when the box is unchecked.
    SavedCredentials SaveCredentials(const QString &email, const QString &password, bool saveChecked);
    // Reads "config.dat", creating it with sounds on when missing; returns `SoundsEnabled`.
    bool LoadConfig();
    // Writes the sound switch and, when given, the download speed limit (MB/s; 0 = off);
    // without one the file keeps the limit it had.
    void SaveConfig(bool soundsEnabled, std::optional<double> speedLimitMB = std::nullopt);
    // The download speed limit of the loaded "config.dat" in MB/s; 0 (off) when it has none,
    // as every file of an earlier version.
    double SpeedLimitMB() const;
    // Removes the temporary files of saves that a kill cut short (at start, before loading).
    void RemoveInterruptedSaves();

    CellTable SettingsGrid;
    CellTable ConfigGrid;

signals:
    // A settings file could not be read: the window shows the text in a message box.
    void configFileError(const QString &text);
    // A settings file could not be saved (a full disk, ...); the old file is kept as it was.
    // text is the console line, with no secret in it.
    void saveFailed(const QString &text);

private:
    bool Save(const CellTable &grid, const QString &fileName, QFileDevice::Permissions permissions);

    QByteArray m_scrambleKey;
};
