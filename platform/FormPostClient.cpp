#include "platform/FormPostClient.h"

#include "platform/TlsTrust.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {

constexpr const char *UserAgent = "Quorvel";
constexpr const char *FormContentType = "application/x-www-form-urlencoded";

// Errors below 200 are connection and proxy failures, 300..399 protocol failures: no reply
// was read. Content and server errors (2xx, 4xx codes) carry a real HTTP reply and its body.
bool IsTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code > 0 && code < 200) || (code >= 300 && code < 400);
}

QNetworkRequest MakeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, FormContentType);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    // The program's trust (installed at the first request, if the start has not yet) with a
    // floor on the protocol; the certificate is always verified.
    TlsTrust::EnsureProgramTrust();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    return request;
}

} // namespace

FormPostClient::FormPostClient(int responseTimeoutMs, QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)),
      m_responseTimeoutMs(responseTimeoutMs)
{
    m_manager->setCookieJar(nullptr); // no cookies kept between requests
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

FormPostClient::~FormPostClient()
{
    // Replies still running die with the manager; none of them may report any more.
    for (QNetworkReply *reply : m_requestIds.keys())
        reply->disconnect(this);
}

quint64 FormPostClient::post(const QUrl &url, const FormFields &fields)
{
    const quint64 requestId = ++m_lastRequestId;
    QNetworkReply *reply = m_manager->post(MakeRequest(url), EncodeFormBody(fields));
    m_requestIds.insert(reply, requestId);

    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(m_responseTimeoutMs);

    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    return requestId;
}

void FormPostClient::finish(QNetworkReply *reply)
{
    const quint64 requestId = m_requestIds.take(reply);
    reply->deleteLater();
    if (requestId == 0)
        return;

    const bool gotReply = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QNetworkReply::NetworkError error = reply->error();
    if (!gotReply || IsTransportFailure(error)) {
        emit requestFailed(requestId, error == QNetworkReply::NoError
                                          ? QNetworkReply::UnknownNetworkError
                                          : error);
        return;
    }
    emit requestCompleted(requestId, reply->readAll());
}
