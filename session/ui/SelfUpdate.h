// The launcher's self-update: "Update" runs a job that downloads the signed installer into
// the temporary folder and verifies it off the UI thread; then exactly the verified copy runs
// and the launcher exits. A refused installer ends the job as a cancel does.
#pragma once

#include "session/InstallerVerifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class PlayerFolders;
class TGameDetailsView;
class ViewHost;
struct SessionState;

class TSelfUpdate : public QObject {
    Q_OBJECT
public:
    // The job runs in the details view's job list and bar; state gives the announced version.
    TSelfUpdate(QObject *parent, ViewHost &host, TGameDetailsView &details, const SessionState &state,
                const PlayerFolders &folders);

    void SetLauncherVersion(const QString &version) { m_launcherVersion = version; }
    // The publisher keys an installer must be signed with. The program keeps the build's own;
    // tests that sign with keys of their own set them here.
    void SetAcceptedPublisherKeys(const QStringList &keys) { m_publisherKeys = keys; }

    void BtnUpdateClick();
    // At start: reports the update an installer finished since the last run.
    void ShowUpdateMarker();

signals:
    void consoleLine(const QString &text);
    // The installer runs: the launcher exits.
    void exitWanted();

private:
    void RunVerifiedInstaller();
    void EndSelfUpdate(const QString &reason);

    ViewHost &m_host;
    TGameDetailsView &m_details;
    const SessionState &m_state;
    const PlayerFolders &m_folders;
    QString m_launcherVersion;
    QStringList m_publisherKeys = builtInPublisherKeys();
    // What the check of the downloaded installer found.
    std::shared_ptr<InstallerVerification> m_check;
};
