#include "ServiceProcess.h"

namespace {
// Generous: the machine may be busy with builds.
constexpr int CommandTimeoutMs = 60000;
constexpr int ListenTimeoutMs = 30000;
} // namespace

QString TestBinDir()
{
    return qEnvironmentVariable("QUORVEL_BIN_DIR", QStringLiteral(QUORVEL_DEFAULT_BIN_DIR));
}

QString TestSourceDir()
{
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR", QStringLiteral(QUORVEL_DEFAULT_SOURCE_DIR));
}

ServiceProcess::ServiceProcess()
{
    QProcess certs;
    certs.start(TestSourceDir() + QStringLiteral("/scripts/make-certs.sh"), {certDir()});
    if (!certs.waitForFinished(CommandTimeoutMs) || certs.exitCode() != 0)
        noteProblem(QStringLiteral("make-certs.sh failed: ") + QString::fromLocal8Bit(certs.readAllStandardError()));
    if (command({QStringLiteral("init")}) != 0)
        noteProblem(QStringLiteral("quorvel-service init failed"));
}

ServiceProcess::~ServiceProcess()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(10000))
        server_.kill();
    server_.waitForFinished(5000);
}

void ServiceProcess::noteProblem(const QString &problem)
{
    if (problem_.isEmpty())
        problem_ = problem;
}

int ServiceProcess::command(const QStringList &args, const QByteArray &input, QByteArray *output, QByteArray *errors)
{
    QProcess process;
    QStringList all = args;
    all.insert(1, dataDir()); // COMMAND DATA_DIR ARGUMENTS...
    process.start(TestBinDir() + QStringLiteral("/quorvel-service"), all);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(CommandTimeoutMs)) {
        noteProblem(QStringLiteral("quorvel-service %1 did not end").arg(args.join(u' ')));
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool ServiceProcess::start()
{
    server_.start(TestBinDir() + QStringLiteral("/quorvel-service"),
                  {QStringLiteral("serve"), dataDir(), QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--threads"), QStringLiteral("64"), QStringLiteral("--cert"),
                   certDir() + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                   certDir() + QStringLiteral("/server.key")});
    QByteArray line;
    while (!line.contains('\n') && server_.waitForReadyRead(ListenTimeoutMs))
        line += server_.readAllStandardOutput();
    const QByteArray prefix = "listening on https://127.0.0.1:";
    if (line.startsWith(prefix))
        port_ = line.mid(prefix.size()).trimmed().toInt();
    if (port_ <= 0) {
        noteProblem(QStringLiteral("quorvel-service does not listen: ") + QString::fromLocal8Bit(line)
                    + QString::fromLocal8Bit(server_.readAllStandardError()));
        return false;
    }
    return true;
}
