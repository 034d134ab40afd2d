// A scriptable HTTPS peer on 127.0.0.1 for tests: records every request and answers each
// path as scripted (a reply, a late reply, no reply, a dropped connection). It runs on the
// thread that creates it, inside that thread's event loop.
#pragma once

#include "tests/support/TestCertificates.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QTemporaryDir>

class QSslServer;
class QSslSocket;

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // names lower case, in arrival order
    QByteArray body;
    QList<QPair<QString, QString>> fields;         // the form body as a server decodes it

    QByteArray header(const QByteArray &lowerCaseName) const;
    bool hasField(const QString &name) const;
    QString field(const QString &name) const;
    QStringList fieldNames() const;
};

struct ScriptedReply {
    enum class Action {
        Respond, // answer after delayMs
        Hold,    // never answer; the connection stays open until the peer goes away
        Close,   // drop the connection without an answer
    };
    Action action = Action::Respond;
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    // The Content-Length sent (-1: the body's size). A body shorter than it ends with the
    // connection dropped, as a reset in mid-transfer; a HEAD reply announces it with no body.
    qint64 announcedLength = -1;

    static ScriptedReply Text(const QByteArray &body, int status = 200);
    static ScriptedReply Late(const QByteArray &body, int delayMs);
    static ScriptedReply NoReply();
    static ScriptedReply DropConnection();

    // A file's replies, for downloads: the size query's answer; the whole file of which only
    // `sent` bytes go out (-1: all) before the connection drops; the part from `from` on as
    // a 206 with the Content-Range given (true or not).
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    static ScriptedReply SizeOnly(qint64 length, const Headers &headers);
    static ScriptedReply File(const QByteArray &content, const Headers &headers, qint64 sent = -1);
    static ScriptedReply Range(const QByteArray &content, qint64 from, const QByteArray &contentRange,
                               const Headers &headers);
    // A file served as a server serves it: the size query, the whole file, or the one range
    // "bytes=A-B" or "bytes=A-" a request asks for, as a 206 with its true Content-Range.
    static ScriptedReply ServedFile(const QByteArray &content, const Headers &headers);
    bool servesRanges = false;
};

class ScriptedHttpsPeer : public QObject {
    Q_OBJECT
public:
    // Makes a fresh authority and server certificate and starts listening.
    explicit ScriptedHttpsPeer(QObject *parent = nullptr);
    ~ScriptedHttpsPeer() override;

    bool isListening() const;
    quint16 port() const;
    QString origin() const; // "https://127.0.0.1:<port>"
    // A PEM file holding only the authority that signed the peer's certificate.
    QString authorityFile() const;
    const TestCertificates &certificates() const { return m_certificates; }

    // The reply for every request to path (unscripted paths get 404 "no script").
    void setReply(const QByteArray &path, const ScriptedReply &reply);
    // A one-time reply, used before the path's default; several queue in order.
    void queueReply(const QByteArray &path, const ScriptedReply &reply);
    // Forgets the one-time replies not used yet.
    void clearQueuedReplies() { m_queued.clear(); }

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); m_bodyBytesSent.clear(); }
    // The body bytes written in answer to requests for path since the last clearRequests()
    // (a HEAD's answer has none).
    qint64 bodyBytesSent(const QByteArray &path) const { return m_bodyBytesSent.value(path); }

signals:
    void requestReceived(const RecordedRequest &request);

private:
    void acceptConnections();
    void readFrom(QSslSocket *socket);
    void answer(QSslSocket *socket, const RecordedRequest &request, const ScriptedReply &reply);
    ScriptedReply nextReply(const QByteArray &path);

    TestCertificates m_certificates;
    QTemporaryDir m_dir;
    QSslServer *m_server;
    QHash<QByteArray, ScriptedReply> m_replies;
    QHash<QByteArray, QQueue<ScriptedReply>> m_queued;
    QList<RecordedRequest> m_requests;
    QHash<QByteArray, qint64> m_bodyBytesSent;
    QHash<QSslSocket *, QByteArray> m_pending; // bytes of requests not yet complete
};
