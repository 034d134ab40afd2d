#include "PostgresServer.h"

#include <QDir>
#include <QProcess>
#include <QUrl>

#include <pqxx/pqxx>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int ProcessTimeoutMs = 120000;
const QString User = QStringLiteral("quorvel_test");
// The unprivileged account the server runs as when the tests run as root.
const char *const ServerAccount = "nobody";

// The newest installed server's programs (Debian keeps each major version apart).
QString ServerBinDir()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

} // namespace

PostgresServer::PostgresServer() : m_bin(ServerBinDir())
{
    if (!installed())
        return;
    if (!m_dir.isValid()) {
        m_lastError = QStringLiteral("cannot make a temporary folder");
        return;
    }
    if (::geteuid() == 0) {
        const passwd *account = ::getpwnam(ServerAccount);
        if (!account || ::chown(m_dir.path().toLocal8Bit().constData(), account->pw_uid, account->pw_gid) != 0) {
            m_lastError = QStringLiteral("cannot hand the temporary folder to the user nobody");
            return;
        }
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // No fsync: the database is thrown away with the test.
    if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), User, QStringLiteral("-A"),
                                        QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                        QStringLiteral("--no-locale"), QStringLiteral("--no-sync")}))
        return;
    start();
}

bool PostgresServer::start()
{
    const QString options = QStringLiteral("-c listen_addresses='' -c fsync=off -c unix_socket_directories=") + m_dir.path();
    m_running = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                               QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                                               QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                                               QStringLiteral("-o"), options, QStringLiteral("start")});
    if (!m_running) {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            m_lastError += QStringLiteral("\n") + QString::fromLocal8Bit(log.readAll());
    }
    return m_running;
}

bool PostgresServer::stop()
{
    const bool stopped = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                                        QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                                        QStringLiteral("stop")});
    m_running = m_running && !stopped;
    return stopped;
}

PostgresServer::~PostgresServer()
{
    if (m_running)
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                       QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PostgresServer::run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = m_bin + QLatin1Char('/') + program;
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QString::fromLatin1(ServerAccount), QStringLiteral("--"), path} + args);
    else
        process.start(path, args);
    const bool finished = process.waitForFinished(ProcessTimeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    m_lastError = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return false;
}

QString PostgresServer::address(const QString &database) const
{
    return QStringLiteral("postgresql:///") + database + QStringLiteral("?host=")
           + QString::fromLatin1(QUrl::toPercentEncoding(m_dir.path())) + QStringLiteral("&user=") + User;
}

QString PostgresServer::createDatabase()
{
    const QString name = QStringLiteral("quorvel_") + QString::number(++m_databases);
    pqxx::connection connection(address(QStringLiteral("postgres")).toStdString());
    pqxx::nontransaction transaction(connection);
    transaction.exec("CREATE DATABASE " + transaction.quote_name(name.toStdString()));
    return address(name);
}
