// A real quorvel-service on loopback with its own data folder and throw-away certificates,
// for the service tests and the window tests alike (no test framework inside: each caller
// checks the returned errors with its own).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ReferenceService {
public:
    // Makes the certificates and an initialised data folder; see setUpError().
    ReferenceService();
    ~ReferenceService(); // stops the server

    // Empty when the certificates and the data folder were made.
    QString setUpError() const { return m_setUpError; }
    // Runs a subcommand on this data folder; returns its exit status (-1 when it crashed).
    int command(const QStringList &args, const QByteArray &input = {}, QByteArray *output = nullptr,
                QByteArray *errors = nullptr);
    // Starts serving on a free port; returns what went wrong, empty on success.
    QString start();

    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString downloadDir() const { return dataDir() + QStringLiteral("/download"); }
    QString certDir() const { return m_dir.filePath(QStringLiteral("certs")); }
    QString caFile() const { return certDir() + QStringLiteral("/ca.pem"); }
    int port() const { return m_port; }
    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QString m_setUpError;
};

// The folder of the built programs (QUORVEL_BIN_DIR, else the build's own).
QString BinDir();
// The source tree (QUORVEL_SOURCE_DIR, else the build's own).
QString SourceDir();
