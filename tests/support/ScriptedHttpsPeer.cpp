#include "tests/support/ScriptedHttpsPeer.h"

#include <QFile>
#include <algorithm>
#include <QHostAddress>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace {

QString DecodeFormPart(QByteArray part)
{
    // Plus signs become spaces before the percent escapes are decoded, so an escaped plus
    // survives: "a%2Bb+c" gives "a+b c".
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

QList<QPair<QString, QString>> DecodeForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    if (body.isEmpty())
        return fields;
    for (const QByteArray &pair : body.split('&')) {
        // Only the first equals sign splits, so "k=a=b" gives k the value "a=b". A part without
        // one becomes a name with an empty value.
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        fields.append({DecodeFormPart(name), DecodeFormPart(value)});
    }
    return fields;
}

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Parses one complete request from the front of buffer; false while it is incomplete.
bool TakeRequest(QByteArray &buffer, RecordedRequest &request)
{
    // Nothing leaves the buffer until the whole request is there, so a failed call can be repeated
    // when more bytes arrive.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    qsizetype contentLength = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        headers.append({name, value});
        if (name == "content-length")
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headEnd + 4;
    // With headEnd at 100 and a length of 20, bodyStart is 104 and the buffer must hold 124 bytes.
    // Without a Content-Length the request ends at the blank line.
    if (buffer.size() < bodyStart + contentLength)
        return false;

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    request.headers = headers;
    request.body = buffer.mid(bodyStart, contentLength);
    request.fields = DecodeForm(request.body);
    buffer.remove(0, bodyStart + contentLength);
    return true;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &lowerCaseName) const
{
    // Parsing lowered the names, so the argument must be lower case to match. The first of several
    // equal headers wins.
    for (const auto &[name, value] : headers)
        if (name == lowerCaseName)
            return value;
    return {};
}

bool RecordedRequest::hasField(const QString &name) const
{
    return fieldNames().contains(name);
}

QString RecordedRequest::field(const QString &name) const
{
    for (const auto &[fieldName, value] : fields)
        if (fieldName == name)
            return value;
    return {};
}

QStringList RecordedRequest::fieldNames() const
{
    QStringList names;
    for (const auto &field : fields)
        names.append(field.first);
    return names;
}

ScriptedReply ScriptedReply::Text(const QByteArray &body, int status)
{
    ScriptedReply reply;
    reply.body = body;
    reply.status = status;
    return reply;
}

ScriptedReply ScriptedReply::SizeOnly(qint64 length, const Headers &headers)
{
    ScriptedReply reply;
    reply.headers = headers;
    reply.announcedLength = length;
    return reply;
}

ScriptedReply ScriptedReply::File(const QByteArray &content, const Headers &headers, qint64 sent)
{
    // With 10 bytes of content and sent at 4, the body holds 4 bytes while the announced length
    // stays 10, so the client sees a transfer cut short.
    ScriptedReply reply = Text(sent < 0 ? content : content.left(sent));
    reply.headers = headers;
    reply.announcedLength = content.size();
    return reply;
}

ScriptedReply ScriptedReply::Range(const QByteArray &content, qint64 from, const QByteArray &contentRange,
                                   const Headers &headers)
{
    // The announced length stays -1, so the length sent is that of the part: from 4 in 10 bytes
    // gives 6.
    ScriptedReply reply = Text(content.mid(from), 206);
    reply.headers = headers;
    reply.headers.append(qMakePair(QByteArray("Content-Range"), contentRange));
    return reply;
}

ScriptedReply ScriptedReply::ServedFile(const QByteArray &content, const Headers &headers)
{
    ScriptedReply reply = File(content, headers);
    reply.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    reply.servesRanges = true;
    return reply;
}

namespace {

// The answer of a served file to one request: its range when it asks for one that fits.
ScriptedReply AnswerOfServedFile(const ScriptedReply &file, const RecordedRequest &request)
{
    const QByteArray range = request.header("range");
    if (!range.startsWith("bytes=") || request.method == "HEAD")
        return file;
    const QList<QByteArray> ends = range.mid(6).split('-');
    bool firstOk = false, lastOk = true;
    const qint64 size = file.body.size();
    const qint64 first = ends.value(0).toLongLong(&firstOk);
    qint64 last = size - 1;
    if (ends.size() == 2 && !ends[1].isEmpty())
        last = std::min(ends[1].toLongLong(&lastOk), size - 1);
    if (ends.size() != 2 || !firstOk || !lastOk || first > last || first >= size)
        return ScriptedReply::Text("", 416);
    ScriptedReply part = ScriptedReply::Text(file.body.mid(first, last - first + 1), 206);
    part.headers = file.headers;
    part.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + "-"
                                                                  + QByteArray::number(last) + "/"
                                                                  + QByteArray::number(size)));
    return part;
}

} // namespace

ScriptedReply ScriptedReply::Late(const QByteArray &body, int delayMs)
{
    ScriptedReply reply = Text(body);
    reply.delayMs = delayMs;
    return reply;
}

ScriptedReply ScriptedReply::NoReply()
{
    ScriptedReply reply;
    reply.action = Action::Hold;
    return reply;
}

ScriptedReply ScriptedReply::DropConnection()
{
    ScriptedReply reply;
    reply.action = Action::Close;
    return reply;
}

ScriptedHttpsPeer::ScriptedHttpsPeer(QObject *parent)
    : QObject(parent), m_certificates(MakeTestCertificates()), m_server(new QSslServer(this))
{
    // The file object is local, so the PEM is flushed and closed when the constructor returns.
    QFile authority(authorityFile());
    if (authority.open(QIODevice::WriteOnly))
        authority.write(m_certificates.authorityPem);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(m_certificates.serverPem, QSsl::Pem));
    tls.setPrivateKey(QSslKey(m_certificates.serverKeyPem, QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_server->setSslConfiguration(tls);
    connect(m_server, &QSslServer::pendingConnectionAvailable, this,
            &ScriptedHttpsPeer::acceptConnections);
    // Port 0 lets the system pick a free port, which port() reads back. A failure shows only
    // through isListening().
    m_server->listen(QHostAddress::LocalHost, 0);
}

ScriptedHttpsPeer::~ScriptedHttpsPeer() = default;

bool ScriptedHttpsPeer::isListening() const
{
    return m_server->isListening();
}

quint16 ScriptedHttpsPeer::port() const
{
    return m_server->serverPort();
}

QString ScriptedHttpsPeer::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

QString ScriptedHttpsPeer::authorityFile() const
{
    return m_dir.filePath(QStringLiteral("test-authority.pem"));
}

void ScriptedHttpsPeer::setReply(const QByteArray &path, const ScriptedReply &reply)
{
    m_replies.insert(path, reply);
}

void ScriptedHttpsPeer::queueReply(const QByteArray &path, const ScriptedReply &reply)
{
    m_queued[path].enqueue(reply);
}

QList<RecordedRequest> ScriptedHttpsPeer::requestsTo(const QByteArray &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests)
        if (request.path == path)
            matching.append(request);
    return matching;
}

ScriptedReply ScriptedHttpsPeer::nextReply(const QByteArray &path)
{
    // Taking a queued reply uses it up, so this must run just once per request.
    QQueue<ScriptedReply> &queue = m_queued[path];
    if (!queue.isEmpty())
        return queue.dequeue();
    return m_replies.value(path, ScriptedReply::Text("no script", 404));
}

void ScriptedHttpsPeer::acceptConnections()
{
    // One signal may stand for several waiting connections, so the loop takes them all.
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            // The buffer is keyed by the socket's address, which a later socket could be given
            // again, so it must go with the socket. Deletion is deferred because the signal comes
            // from the socket itself.
            m_pending.remove(socket);
            socket->deleteLater();
        });
        // Data may have arrived before readyRead was connected, with no further signal to announce
        // it.
        readFrom(socket);
    }
}

void ScriptedHttpsPeer::readFrom(QSslSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    RecordedRequest request;
    // Every reply closes its connection, so one request per connection is all there is.
    if (!TakeRequest(buffer, request))
        return;
    m_requests.append(request);
    emit requestReceived(request);

    ScriptedReply reply = nextReply(request.path);
    if (reply.servesRanges)
        reply = AnswerOfServedFile(reply, request);
    switch (reply.action) {
    case ScriptedReply::Action::Hold:
        return;
    case ScriptedReply::Action::Close:
        socket->abort();
        return;
    case ScriptedReply::Action::Respond:
        QTimer::singleShot(reply.delayMs, socket, [this, socket, request, reply] { answer(socket, request, reply); });
        return;
    }
}

void ScriptedHttpsPeer::answer(QSslSocket *socket, const RecordedRequest &request, const ScriptedReply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
                      + ReasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: text/plain\r\n";
    head += "Content-Length: " + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size())
          + "\r\n";
    head += "Connection: close\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    const QByteArray body = request.method == "HEAD" ? QByteArray() : reply.body;
    m_bodyBytesSent[request.path] += body.size();
    socket->write(head + "\r\n" + body);
    socket->disconnectFromHost();
}
