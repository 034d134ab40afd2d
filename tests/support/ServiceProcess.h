// A real quorvel-service on loopback for tests: its own data folder and throw-away
// certificates. Shared by the service tests and the window tests; failures are reported
// through lastError() so that either test framework can check them.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/resource.h>

class ServiceProcess {
public:
    // Makes the certificates and an empty data folder. With a database address (postgresql://),
    // every command and the service itself use that database instead of the folder's.
    explicit ServiceProcess(const QString &database = {});
    ~ServiceProcess();

    bool ready() const { return m_lastError.isEmpty(); }
    QString lastError() const { return m_lastError; }

    // Runs "quorvel-service COMMAND DATA_DIR ARGUMENTS..."; returns its exit status (-1 when
    // it did not end normally).
    int command(const QStringList &args, const QByteArray &input = {}, QByteArray *output = nullptr,
                QByteArray *errors = nullptr);
    // The password goes through the program's standard input, never its arguments.
    bool addUser(const QString &email, const QString &name, const QString &password);
    // Serves on a free loopback port, with more options of serve's when given (e.g.
    // --max-connections 8) and, when descriptorLimit > 0, that descriptor limit (RLIMIT_NOFILE,
    // soft and hard) for the service alone; false (and lastError) when it did not come up.
    bool start(const QStringList &options = {}, rlim_t descriptorLimit = 0);

    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString downloadDir() const { return dataDir() + QStringLiteral("/download"); }
    QString authorityFile() const { return m_dir.filePath(QStringLiteral("certs/ca.pem")); }
    int port() const { return m_port; }
    qint64 processId() const { return m_server.processId(); }
    QString origin() const { return QStringLiteral("https://127.0.0.1:") + QString::number(m_port); }

private:
    QTemporaryDir m_dir;
    QString m_database;
    QProcess m_server;
    int m_port = 0;
    QString m_lastError;
};

// The folder of the programs (QUORVEL_BIN_DIR) and of the sources (QUORVEL_SOURCE_DIR).
QString TestBinDir();
QString TestSourceDir();
