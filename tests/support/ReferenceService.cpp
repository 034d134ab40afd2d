/*
 * Drives the built quorvel-service program as a child process for tests. The constructor makes
 * certificates and then initialises the data folder; command() runs one subcommand to its end on
 * that folder, while start() leaves a server running on it until the destructor. Check
 * setUpError() before start(), which passes the certificate files to the server, and use port() or
 * origin() after start() has succeeded.
 */
#include "ReferenceService.h"

QString BinDir()
{
    // The fallback, a path compiled in by the build, applies when the variable is unset.
    return qEnvironmentVariable("QUORVEL_BIN_DIR", QStringLiteral(QUORVEL_DEFAULT_BIN_DIR));
}

QString SourceDir()
{
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR", QStringLiteral(QUORVEL_DEFAULT_SOURCE_DIR));
}

ReferenceService::ReferenceService()
{
    QProcess certs;
    certs.start(SourceDir() + QStringLiteral("/scripts/make-certs.sh"), {certDir()});
    if (!certs.waitForFinished(60000) || certs.exitCode() != 0)
        m_setUpError = QStringLiteral("make-certs.sh failed: ") + QString::fromLocal8Bit(certs.readAllStandardError());
    else if (command({QStringLiteral("init")}) != 0)
        m_setUpError = QStringLiteral("quorvel-service init failed");
}

ReferenceService::~ReferenceService()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

// A timeout or a program that cannot be started also gives -1, and then output and errors may be
// left untouched.
int ReferenceService::command(const QStringList &args, const QByteArray &input, QByteArray *output,
                              QByteArray *errors)
{
    QProcess process;
    QStringList all = args;
    // So {"init"} becomes init DATA_DIR. args must hold at least the subcommand name, or index 1
    // would lie past the end.
    all.insert(1, dataDir()); // COMMAND DATA_DIR ARGUMENTS...
    process.start(BinDir() + QStringLiteral("/quorvel-service"), all);
    process.write(input);
    // QProcess sends the buffered input first and then closes the pipe, so a subcommand that reads
    // to the end of its input can finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString ReferenceService::start()
{
    m_server.start(BinDir() + QStringLiteral("/quorvel-service"),
                   {QStringLiteral("serve"), dataDir(), QStringLiteral("--port"), QStringLiteral("0"),
                    QStringLiteral("--threads"), QStringLiteral("64"), QStringLiteral("--cert"),
                    certDir() + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                    certDir() + QStringLiteral("/server.key")});
    QByteArray line;
    // The line may arrive in pieces. The loop ends at a newline, when the server exits, or after
    // 30 seconds of silence.
    while (!line.contains('\n') && m_server.waitForReadyRead(30000))
        line += m_server.readAllStandardOutput();
    const QByteArray prefix = "listening on https://127.0.0.1:";
    if (!line.startsWith(prefix))
        return QStringLiteral("the service did not start: ") + QString::fromLocal8Bit(line)
             + QString::fromLocal8Bit(m_server.readAllStandardError());
    // With port 0 the system picks the port, so it is read from the printed line: a rest of
    // "40123\n" gives 40123, and text that is no number gives 0, reported below as an error.
    m_port = line.mid(prefix.size()).trimmed().toInt();
    return m_port > 0 ? QString() : QStringLiteral("the service named no port");
}
