/*
 * Two sides of a one-line conversation over a local socket. A listening object takes connections
 * through readRequests(), emits activationRequested for a raise request and writes back which
 * state it is in. RequestActivation() is the blocking client side and needs no object. Both sides
 * build the path with SocketPath(), so they meet only when given the same name.
 */
#include "platform/InstanceActivation.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// The newline is part of each constant because readLine() keeps it, so whole lines can be compared
// directly.
constexpr char RaiseRequest[] = "raise\n";
constexpr char RaisedAnswer[] = "raised\n";
constexpr char EndingAnswer[] = "ending\n";
} // namespace

InstanceActivation::InstanceActivation(QObject *parent)
    : QObject(parent)
{
}

InstanceActivation::~InstanceActivation() = default;

QString InstanceActivation::SocketPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + QStringLiteral(".socket"));
}

bool InstanceActivation::listen(const QString &name)
{
    const QString path = SocketPath(name);
    // Only the holder of the lock gets here, so a socket already there is a crashed run's.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_problem = QStringLiteral("Cannot listen on %1: %2").arg(path, m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceActivation::readRequests);
    return true;
}

void InstanceActivation::readRequests()
{
    // Several connections may be waiting by the time this runs, so the queue is drained until it
    // gives null.
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            // Requests are single lines; anything else from the socket is ignored.
            while (client->canReadLine()) {
                if (client->readLine() != RaiseRequest)
                    continue;
                // Once setEnding() was called the request is still answered, but no signal goes
                // out to raise a launcher that is leaving.
                if (!m_ending)
                    emit activationRequested();
                client->write(m_ending ? EndingAnswer : RaisedAnswer);
            }
            // What is left here holds no newline yet. More than 64 bytes without one cannot become
            // a request, so the connection is dropped instead of buffering on.
            if (client->bytesAvailable() > 64)
                client->abort();
        });
    }
}

InstanceActivation::Answer InstanceActivation::RequestActivation(const QString &name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return Answer::NoAnswer;
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return Answer::NoAnswer;
    // An answer may arrive in pieces, so this waits until a full line is there, or until a wait
    // times out or the peer closes. Each wait gets the full timeoutMs, so the whole call can take
    // longer than that.
    while (!socket.canReadLine() && socket.waitForReadyRead(timeoutMs)) {
    }
    const QByteArray answer = socket.canReadLine() ? socket.readLine() : QByteArray();
    socket.disconnectFromServer();
    if (answer == RaisedAnswer)
        return Answer::Raised;
    return answer == EndingAnswer ? Answer::Ending : Answer::NoAnswer;
}
