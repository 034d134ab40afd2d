// A real quorvel-service on loopback with its own data folder and throw-away certificates,
// for the service tests (GoogleTest) and the window tests (Qt Test) alike: failures are
// reported through problem(), never through a test framework.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ServiceProcess {
public:
    // Makes the certificates and an initialised data folder.
    ServiceProcess();
    ~ServiceProcess();

    // Runs a subcommand on this data folder; returns its exit status (-1 when it did not end).
    int command(const QStringList &args, const QByteArray &input = {}, QByteArray *output = nullptr,
                QByteArray *errors = nullptr);
    // Starts serving on a free loopback port; false with problem() set when it does not listen.
    bool start();

    // What went wrong so far; empty when everything worked.
    QString problem() const { return problem_; }
    QString dataDir() const { return dir_.filePath(QStringLiteral("data")); }
    QString downloadDir() const { return dataDir() + QStringLiteral("/download"); }
    QString certDir() const { return dir_.filePath(QStringLiteral("certs")); }
    QString caFile() const { return certDir() + QStringLiteral("/ca.pem"); }
    int port() const { return port_; }
    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }

private:
    void noteProblem(const QString &problem);

    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
    QString problem_;
};

// Where the programs are (QUORVEL_BIN_DIR, else the build's bin folder) and the sources
// (QUORVEL_SOURCE_DIR, else the source tree).
QString TestBinDir();
QString TestSourceDir();
