// Where the saved login's password lives. With a desktop keyring (a Secret Service on the
// session bus) the password is kept there and the password cell of "Quorvel.dat" stays empty;
// without one the file holds it exactly as before. A password still found in the cell while
// a keyring is there moves to the keyring at the next save.
// GUI-free. The keyring is only ever reached asynchronously: the look for a keyring runs on
// a worker thread and the keyring reads and writes are QtKeychain jobs, so the caller's thread
// never waits on D-Bus.
#pragma once

#include "session/LocalSettings.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

class CredentialStore : public QObject {
    Q_OBJECT
public:
    enum class Place { Unknown, Keyring, File };

    // The entries' service name in the keyring.
    static const QString KeyringService;

    // settings: the file layer, used as before when there is no keyring. Not owned.
    explicit CredentialStore(LocalSettings &settings, QObject *parent = nullptr);

    // Reads the saved login. When the result has passwordPending, its password is still in
    // the keyring: savedPasswordRead or savedPasswordLost follows (later, never from here).
    SavedCredentials load();
    // Stores the login box when saveChecked, otherwise forgets it in the file and the keyring;
    // returns what the login box shows afterwards, as LocalSettings::SaveCredentials. With a
    // keyring any password is kept; the file is written once the keyring has it (the keyring
    // work runs in order, one save after another).
    SavedCredentials save(const QString &email, const QString &password, bool saveChecked);

    // Keyring or file, once the look for a keyring has ended.
    Place place() const { return m_place; }
    // Keyring work of earlier saves still under way.
    bool busy() const { return m_running || m_next.has_value(); }

signals:
    // The password of a pending load, read from the keyring.
    void savedPasswordRead(const QString &password);
    // A pending load could not get its password (no keyring, no entry, the keyring refused):
    // the login is to be treated as not saved. reason is for a log line and holds no secret.
    void savedPasswordLost(const QString &reason);

private:
    struct SaveRequest {
        QString email, password;
        bool saveChecked = false;
    };

    void findPlace();
    void placeFound(bool keyring);
    void readPendingPassword();
    void runSave(const SaveRequest &request);
    void writeEnded(const SaveRequest &request, const QString &previousKey, QKeychain::Job *job);
    // Deletes the entry (one that is not there is no fault), then calls then.
    void deleteEntry(const QString &key, std::function<void()> then);
    void saveEnded();

    LocalSettings &m_settings;
    Place m_place = Place::Unknown;
    bool m_lookStarted = false;
    bool m_readWaiting = false; // a load waits for the place to be known
    QString m_pendingKey;       // the entry that load reads
    // One save runs at a time; of those waiting only the newest matters (each writes the
    // whole login).
    std::optional<SaveRequest> m_next;
    bool m_running = false;
};
