// One HTTPS client of the service: posts form fields and hands back each reply's own body.
#pragma once

#include "platform/FormFields.h"

#include <QHash>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

// Requests run asynchronously; their results arrive as signals on the thread that owns the
// client. Each request reads into its own buffer, so overlapping requests and replies that
// arrive late never see each other's bytes.
//
// Any HTTP reply counts, whatever its status: its body is delivered by requestCompleted. A
// transport failure (refused connection, TLS failure, reset, the client's own response
// time-out) delivers no completion; the caller's guard timer reports it.
class FormPostClient : public QObject {
    Q_OBJECT
public:
    // responseTimeoutMs: the whole request is abandoned when no complete reply came by then.
    explicit FormPostClient(int responseTimeoutMs, QObject *parent = nullptr);
    ~FormPostClient() override;

    // Posts the fields (empty values left out) and returns the request's id (never 0).
    quint64 post(const QUrl &url, const FormFields &fields);

    int responseTimeoutMs() const { return m_responseTimeoutMs; }

signals:
    void requestCompleted(quint64 requestId, const QByteArray &body);
    // For diagnostics only: the request ended without a reply. Carries no body.
    void requestFailed(quint64 requestId, QNetworkReply::NetworkError error);

private:
    void finish(QNetworkReply *reply);

    QNetworkAccessManager *m_manager;
    int m_responseTimeoutMs;
    quint64 m_lastRequestId = 0;
    QHash<QNetworkReply *, quint64> m_requestIds;
};
