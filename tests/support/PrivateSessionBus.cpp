/*
 * Runs a D-Bus daemon and, if asked, a gnome-keyring daemon on it, both out of one temporary
 * folder. The constructor starts the bus first and reads its address from the daemon's output;
 * that address then goes into the environment of the keyring daemon and of secret-tool, and into
 * the probe connections. Starting does not wait for the keyring to serve: waitUntilReady() does,
 * and before it returns true an entry may not be found yet. The destructor stops the keyring
 * before the bus it talks through.
 */
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

namespace {
// Generous: a loaded machine must not fail a test.
constexpr int StartLimitMs = 60000;

// The daemons end with the test process, even one that crashed or was killed.
void EndWithParent(QProcess &process)
{
    // Runs in the child between fork and exec, so it must be set before start(); the kernel keeps
    // the setting across the exec.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A session bus that only knows the services started on it: no service directories, so
// nothing installed on the machine can be started by a call.
const char *BusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

// Failures are kept in m_failed and m_problem for waitUntilReady() to report. No D-Bus connection
// is made here, so this can run before the Qt application object exists.
PrivateSessionBus::PrivateSessionBus(Keyring keyring)
{
    if (!m_root.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        m_failed = true;
        return;
    }
    for (const char *folder : {"home", "data", "config", "runtime", "socket"})
        QDir(m_root.path()).mkpath(QString::fromLatin1(folder));
    // Mode 0700, which the XDG rules demand of XDG_RUNTIME_DIR; mkpath() alone would leave the
    // mode to the umask.
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_withKeyring = keyring == Keyring::Unlocked;
    // The order matters: the keyring's environment needs the address that startBus() finds, and a
    // failed bus leaves the keyring unstarted.
    m_failed = !startBus() || (m_withKeyring && !startKeyring());
}

// The first result sticks: once ready, or once failed, later calls return at once without probing.
// Without a keyring there is nothing to probe, as startBus() already had the address from the
// daemon.
bool PrivateSessionBus::waitUntilReady()
{
    if (!m_ready && !m_failed)
        m_ready = !m_withKeyring || keyringAnswers();
    m_failed = !m_ready;
    return m_ready;
}

PrivateSessionBus::~PrivateSessionBus()
{
    // A stopped process does not act on SIGTERM until it is continued, so a keyring left paused
    // would sit out the whole wait below and have to be killed.
    pauseKeyring(false);
    for (QProcess *process : {&m_keyring, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
}

void PrivateSessionBus::use() const
{
    // Qt reads this variable when it first opens the session bus and then keeps that connection,
    // so a later change would not move it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLatin1());
}

bool PrivateSessionBus::startBus()
{
    QFile config(m_root.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_problem = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    // The %1 becomes the socket folder. The daemon picks the socket's name in it, which is why the
    // address has to be read back from its output.
    config.write(QString::fromLatin1(BusConfig).arg(m_root.filePath(QStringLiteral("socket"))).toUtf8());
    // Flushes the text to disk before the daemon reads it.
    config.close();

    EndWithParent(m_bus);
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(StartLimitMs)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return false;
    }
    QDeadlineTimer deadline(StartLimitMs);
    QByteArray out;
    // Gathers output until the address line is complete; a daemon that exits early ends the loop
    // without using up the time limit.
    while (!deadline.hasExpired() && !out.contains('\n') && m_bus.state() == QProcess::Running) {
        m_bus.waitForReadyRead(100);
        out += m_bus.readAllStandardOutput();
    }
    m_address = QString::fromLatin1(out.trimmed());
    if (m_address.isEmpty()) {
        m_problem = QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(m_bus.readAllStandardError());
        return false;
    }
    return true;
}

// Shared by the keyring daemon and secret-tool, so that both meet on the same bus. Call it after
// startBus(), as m_address is empty until then.
QProcessEnvironment PrivateSessionBus::toolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("DISPLAY")); // no unlock prompt on a screen
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

bool PrivateSessionBus::startKeyring()
{
    // The login keyring is created, and unlocked, with the password given on standard input.
    m_keyring.setProcessEnvironment(toolEnvironment());
    // The daemon's messages go to the test's own error output, so nobody has to drain that pipe.
    m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithParent(m_keyring);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(StartLimitMs)) {
        m_problem = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    m_keyring.write("test-keyring-password");
    m_keyring.waitForBytesWritten(StartLimitMs); // no event loop runs here to send it
    // The password is sent without a newline; end of input marks where it stops.
    m_keyring.closeWriteChannel();
    return true;
}

bool PrivateSessionBus::keyringAnswers()
{
    // Ready once the service is on the bus and its default collection (the login keyring)
    // is there.
    QDBusConnection probe = QDBusConnection::connectToBus(m_address, QStringLiteral("keyring-probe"));
    const auto closeProbe = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("keyring-probe")); });
    QDeadlineTimer deadline(StartLimitMs);
    // Asks again every 100 ms, and gives up early if the daemon has exited.
    while (!deadline.hasExpired() && m_keyring.state() == QProcess::Running) {
        if (probe.isConnected() && probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
            call << QStringLiteral("default");
            const QDBusReply<QDBusObjectPath> collection = probe.call(call);
            // ReadAlias answers "/" for an alias with no collection, so a valid reply alone does
            // not prove that the login keyring exists.
            if (collection.isValid() && collection.value().path() != QLatin1String("/"))
                return true;
        }
        QThread::msleep(100);
    }
    m_problem = QStringLiteral("the keyring did not come up on the private bus");
    return false;
}

// Name and value in turn, as secret-tool expects them. Lookup and store share this list, so an
// entry stored here is found again.
QStringList PrivateSessionBus::entryAttributes(const QString &email) const
{
    return {QStringLiteral("user"), email, QStringLiteral("server"), QStringLiteral("Quorvel")};
}

// An empty result is ambiguous: found tells an entry with an empty password from a missing one. It
// is also false when the tool fails or runs out of time, as it may while the keyring is paused.
QString PrivateSessionBus::keyringPassword(const QString &email, bool *found) const
{
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + entryAttributes(email));
    const bool ended = tool.waitForFinished(StartLimitMs);
    const bool ok = ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (found)
        *found = ok;
    return ok ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

bool PrivateSessionBus::storeKeyringPassword(const QString &email, const QString &password) const
{
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    // The extra "type" attribute does not hide the entry from keyringPassword(), because a lookup
    // matches items that have at least the attributes it names.
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("store"), QStringLiteral("--label=Quorvel")}
                                                  + entryAttributes(email)
                                                  + QStringList{QStringLiteral("type"), QStringLiteral("plaintext")});
    if (!tool.waitForStarted(StartLimitMs))
        return false;
    tool.write(password.toUtf8());
    tool.waitForBytesWritten(StartLimitMs);
    // secret-tool reads the password up to the end of its input, so it would not finish without
    // this.
    tool.closeWriteChannel();
    return tool.waitForFinished(StartLimitMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A stopped process still counts as Running for QProcess, so the later call that resumes it passes
// this check. Resuming one that is not stopped does no harm.
void PrivateSessionBus::pauseKeyring(bool paused)
{
    if (m_keyring.state() == QProcess::Running)
        ::kill(pid_t(m_keyring.processId()), paused ? SIGSTOP : SIGCONT);
}

bool PrivateSessionBus::lockKeyring() const
{
    QDBusConnection probe = QDBusConnection::connectToBus(m_address, QStringLiteral("keyring-lock"));
    const auto closeProbe = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("keyring-lock")); });
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    // Lock takes an array of object paths; wrapping the list in one QVariant sends it as that
    // single argument.
    call << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    const QDBusMessage reply = probe.call(call);
    // An error reply or a timeout gives false; the contents of a normal reply are not looked at.
    return reply.type() == QDBusMessage::ReplyMessage;
}
