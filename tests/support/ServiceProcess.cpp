#include "tests/support/ServiceProcess.h"

#include <QDir>

namespace {
constexpr int ProcessTimeoutMs = 60000;
} // namespace

QString TestBinDir()
{
    // The built-in folder applies only when the variable is unset; a variable set to nothing gives
    // an empty path.
    return qEnvironmentVariable("QUORVEL_BIN_DIR", QStringLiteral(QUORVEL_DEFAULT_BIN_DIR));
}

QString TestSourceDir()
{
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR", QStringLiteral(QUORVEL_DEFAULT_SOURCE_DIR));
}

ServiceProcess::ServiceProcess(const QString &database) : m_database(database)
{
    QProcess certs;
    certs.start(TestSourceDir() + QStringLiteral("/scripts/make-certs.sh"), {m_dir.filePath(QStringLiteral("certs"))});
    if (!certs.waitForFinished(ProcessTimeoutMs) || certs.exitCode() != 0) {
        m_lastError = QStringLiteral("make-certs.sh failed: ") + QString::fromLocal8Bit(certs.readAllStandardError());
        return;
    }
    QByteArray errors;
    if (command({QStringLiteral("init")}, {}, nullptr, &errors) != 0)
        m_lastError = QStringLiteral("init failed: ") + QString::fromLocal8Bit(errors);
}

ServiceProcess::~ServiceProcess()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // The service gets 10 seconds to end by itself before it is killed. The last wait lets the
    // process be gone before m_dir, which is destroyed after m_server, removes its files.
    m_server.terminate();
    if (!m_server.waitForFinished(10000))
        m_server.kill();
    m_server.waitForFinished(5000);
}

int ServiceProcess::command(const QStringList &args, const QByteArray &input, QByteArray *output,
                            QByteArray *errors)
{
    QProcess process;
    QStringList all = args;
    // The list needs at least the command name, or position 1 does not exist. For example,
    // add-user with an email and a name becomes add-user, data folder, email, name.
    all.insert(1, dataDir()); // COMMAND DATA_DIR ARGUMENTS...
    if (!m_database.isEmpty())
        all << QStringLiteral("--database") << m_database;
    process.start(TestBinDir() + QStringLiteral("/quorvel-service"), all);
    process.write(input);
    // Closing the channel gives the program an end of input once the bytes are written, so it does
    // not wait for more.
    process.closeWriteChannel();
    // This also fails when the program could not be started. The output and errors arguments are
    // then left untouched.
    if (!process.waitForFinished(ProcessTimeoutMs))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool ServiceProcess::addUser(const QString &email, const QString &name, const QString &password)
{
    if (command({QStringLiteral("add-user"), email, name}, password.toUtf8() + '\n') == 0)
        return true;
    m_lastError = QStringLiteral("add-user failed for ") + email;
    return false;
}

bool ServiceProcess::start(const QStringList &options, rlim_t descriptorLimit)
{
    // The default network threads, as an operator would run it.
    QStringList args{QStringLiteral("serve"), dataDir(), QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--cert"), m_dir.filePath(QStringLiteral("certs/server.pem")), QStringLiteral("--key"),
                     m_dir.filePath(QStringLiteral("certs/server.key"))};
    if (!m_database.isEmpty())
        args << QStringLiteral("--database") << m_database;
    args << options;
    if (descriptorLimit > 0)
        m_server.setChildProcessModifier([descriptorLimit] {
            const rlimit limit{descriptorLimit, descriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    m_server.start(TestBinDir() + QStringLiteral("/quorvel-service"), args);
    QByteArray line;
    while (!line.contains('\n') && m_server.waitForReadyRead(30000))
        line += m_server.readAllStandardOutput();
    const QByteArray prefix = "listening on https://127.0.0.1:";
    if (line.startsWith(prefix))
        m_port = line.mid(prefix.size()).trimmed().toInt();
    if (m_port > 0)
        return true;
    m_lastError = QStringLiteral("the service did not start: ") + QString::fromLocal8Bit(line)
                  + QString::fromLocal8Bit(m_server.readAllStandardError());
    return false;
}
