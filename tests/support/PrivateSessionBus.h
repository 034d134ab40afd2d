// A session bus of the test's own, with or without a desktop keyring on it (gnome-keyring's
// Secret Service with an unlocked login keyring). Nothing of the machine's is used: the bus
// starts no service by itself, and the keyring lives in a temporary home.
// Make it before anything in the process connects to a session bus, call use() to point
// this process at it, and waitUntilReady() once the Qt application object exists.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateSessionBus {
public:
    enum class Keyring { None, Unlocked };
    explicit PrivateSessionBus(Keyring keyring);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // The bus and the keyring answer (the keyring with its login collection in place); when
    // not, problem() says what.
    bool waitUntilReady();
    QString address() const { return m_address; }
    QString problem() const { return m_problem; }
    // Sets DBUS_SESSION_BUS_ADDRESS of this process to the bus.
    void use() const;

    // The keyring's entry that the launcher keeps for this e-mail, read by libsecret's own
    // tool (not through the code under test). found is false when there is none.
    QString keyringPassword(const QString &email, bool *found = nullptr) const;
    // Puts an entry there as the launcher would.
    bool storeKeyringPassword(const QString &email, const QString &password) const;
    // Locks the login keyring: with no prompt to unlock it, reads find nothing and writes fail.
    bool lockKeyring() const;
    // Stops the keyring daemon where it is (its answers wait) and lets it go on again.
    void pauseKeyring(bool paused);

private:
    bool startBus();
    bool startKeyring();
    bool keyringAnswers();
    QProcessEnvironment toolEnvironment() const;
    QStringList entryAttributes(const QString &email) const;

    QTemporaryDir m_root;
    QProcess m_bus, m_keyring;
    QString m_address, m_problem;
    bool m_withKeyring = false, m_failed = false, m_ready = false;
};
