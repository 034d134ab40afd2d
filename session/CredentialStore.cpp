#include "session/CredentialStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>
#include <qt6keychain/keychain.h>

// An entry's key is the saved e-mail: a keyring manager then shows whose password it is, and
// the file's e-mail cell names the entry to read or to delete. Two data folders that save the
// same account share its one entry, which holds that account's one password.
const QString CredentialStore::KeyringService = QStringLiteral("Quorvel");

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");

// Blocking D-Bus calls: run on a worker thread only. A keyring counts when it is running or
// the bus can start it.
bool SecretServiceOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> running = bus.interface()->isServiceRegistered(SecretService);
    if (running.isValid() && running.value())
        return true;
    const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
    return startable.isValid() && startable.value().contains(SecretService);
}

// One line on standard error, as the launcher's other failures. Never given a password.
void LogLine(const QString &text)
{
    std::fprintf(stderr, "quorvel: %s\n", text.toLocal8Bit().constData());
}

template <typename JobType>
JobType *NewJob(const QString &key)
{
    // No parent: a job ends by itself (auto-delete) even when the store is gone first, as
    // the keyring's answer may still be on its way.
    auto *job = new JobType(CredentialStore::KeyringService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a clear-text copy in a settings file
    job->setKey(key);
    return job;
}

} // namespace

CredentialStore::CredentialStore(LocalSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
}

void CredentialStore::findPlace()
{
    if (m_lookStarted)
        return;
    m_lookStarted = true;
    auto found = std::make_shared<std::atomic_bool>(false);
    QThread *look = QThread::create([found] { found->store(SecretServiceOnSessionBus()); });
    connect(look, &QThread::finished, this, [this, found] { placeFound(found->load()); });
    connect(look, &QThread::finished, look, &QObject::deleteLater);
    look->start();
}

void CredentialStore::placeFound(bool keyring)
{
    m_place = keyring ? Place::Keyring : Place::File;
    if (m_readWaiting)
        readPendingPassword();
}

SavedCredentials CredentialStore::load()
{
    SavedCredentials loaded = m_settings.LoadSavedCredentials();
    findPlace();
    // A saved login with an empty cell keeps its password in the keyring (saving refuses an
    // empty password, so the file alone never holds such a login).
    if (loaded.saved && loaded.password.isEmpty()) {
        loaded.passwordPending = true;
        m_pendingKey = loaded.email;
        m_readWaiting = true;
        if (m_place != Place::Unknown)
            QTimer::singleShot(0, this, [this] {
                if (m_readWaiting)
                    readPendingPassword();
            });
    }
    return loaded;
}

void CredentialStore::readPendingPassword()
{
    m_readWaiting = false;
    if (m_place != Place::Keyring) {
        emit savedPasswordLost(QStringLiteral("the saved password is in a keyring, and none is on the session bus"));
        return;
    }
    if (m_pendingKey.isEmpty()) {
        emit savedPasswordLost(QStringLiteral("the saved login has no e-mail to find its password by"));
        return;
    }
    auto *job = NewJob<QKeychain::ReadPasswordJob>(m_pendingKey);
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *ended) {
        if (ended->error() == QKeychain::NoError)
            emit savedPasswordRead(static_cast<QKeychain::ReadPasswordJob *>(ended)->textData());
        else
            emit savedPasswordLost(QStringLiteral("the keyring did not give the saved password: ")
                                   + ended->errorString());
    });
    job->start();
}

SavedCredentials CredentialStore::save(const QString &email, const QString &password, bool saveChecked)
{
    findPlace();
    // Until a keyring is known to be there, the file is used as always; a password it holds
    // moves at a later save.
    if (m_place != Place::Keyring)
        return m_settings.SaveCredentials(email, password, saveChecked);

    const SaveRequest request{email, password, saveChecked};
    if (m_running)
        m_next = request;
    else
        runSave(request);
    return saveChecked ? SavedCredentials{email, password, true} : SavedCredentials{};
}

void CredentialStore::runSave(const SaveRequest &request)
{
    m_running = true;
    // The entry the file names now: replaced or forgotten by this save.
    const CellTable &file = m_settings.SettingsGrid;
    const QString previousKey = file.cell(2, 0) == QLatin1String("Y") ? file.cell(0, 0) : QString();

    if (!request.saveChecked) {
        m_settings.SaveCredentials(request.email, request.password, false);
        deleteEntry(previousKey, [this] { saveEnded(); });
        return;
    }
    auto *job = NewJob<QKeychain::WritePasswordJob>(request.email);
    job->setTextData(request.password);
    connect(job, &QKeychain::Job::finished, this,
            [this, request, previousKey](QKeychain::Job *ended) { writeEnded(request, previousKey, ended); });
    job->start();
}

void CredentialStore::writeEnded(const SaveRequest &request, const QString &previousKey, QKeychain::Job *job)
{
    if (job->error() != QKeychain::NoError) {
        // The file keeps the login as it did before keyrings, where it can.
        LogLine(QStringLiteral("the keyring did not keep the password (%1); the settings file is used")
                    .arg(job->errorString()));
        const SavedCredentials kept = m_settings.SaveCredentials(request.email, request.password, true);
        if (kept.passwordRefused)
            LogLine(QStringLiteral("the password was not saved: the settings file can't keep it"));
        saveEnded();
        return;
    }
    // The keyring has it: only now is the cell emptied, so a password moving out of the file
    // is never lost on the way.
    m_settings.SaveCredentials(request.email, QString(), true);
    deleteEntry(previousKey != request.email ? previousKey : QString(), [this] { saveEnded(); });
}

void CredentialStore::deleteEntry(const QString &key, std::function<void()> then)
{
    if (key.isEmpty()) {
        then();
        return;
    }
    auto *job = NewJob<QKeychain::DeletePasswordJob>(key);
    connect(job, &QKeychain::Job::finished, this, [then = std::move(then)](QKeychain::Job *ended) {
        if (ended->error() != QKeychain::NoError && ended->error() != QKeychain::EntryNotFound)
            LogLine(QStringLiteral("the keyring did not forget the saved password: ") + ended->errorString());
        then();
    });
    job->start();
}

void CredentialStore::saveEnded()
{
    m_running = false;
    if (m_next) {
        const SaveRequest next = *m_next;
        m_next.reset();
        runSave(next);
    }
}
