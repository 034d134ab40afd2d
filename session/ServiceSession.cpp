#include "session/ServiceSession.h"

#include "catalog/ServiceConstants.h"
#include "platform/FormPostClient.h"
#include "session/KeepAliveRequest.h"
#include "session/ReplyText.h"
#include "session/SessionTexts.h"

ServiceEndpoints ServiceEndpoints::FromOrigin(const QString &origin)
{
    // The paths begin with a slash and are simply appended, so origin must not end with one.
    return {QUrl(origin + QLatin1String(ServiceConstants::LoginPath)),
            QUrl(origin + QLatin1String(ServiceConstants::CheckServerPath)),
            QUrl(origin + QLatin1String(ServiceConstants::ChatPath))};
}

ServiceSession::ServiceSession(SessionState &state, const ServiceSessionTimings &timings,
                               QObject *parent)
    : QObject(parent), m_state(state),
      m_logInClient(new FormPostClient(timings.logInResponseMs, this)),
      m_checkServerClient(new FormPostClient(timings.checkServerResponseMs, this)),
      m_chatClient(new FormPostClient(timings.chatResponseMs, this))
{
    const std::pair<QTimer *, int> guards[] = {{&m_logInGuard, timings.logInGuardMs},
                                               {&m_checkServerGuard, timings.checkServerGuardMs},
                                               {&m_chatGuard, timings.chatGuardMs}};
    for (const auto &[guard, intervalMs] : guards) {
        guard->setInterval(intervalMs);
        guard->setSingleShot(true);
        // The default guards run only 100 ms longer than the response time-outs. A coarse timer
        // may be off by 5 %, about 155 ms at 3100 ms, and could fire before a reply that is still
        // in time.
        guard->setTimerType(Qt::PreciseTimer);
    }

    connect(m_logInClient, &FormPostClient::requestCompleted, this, &ServiceSession::readLogInReply);
    // Only the credentials and a waiting logoff are released here. A failed login keeps
    // m_logInRequest until its guard fires, so the next attempt waits for that and logInTimedOut
    // is still emitted.
    connect(m_logInClient, &FormPostClient::requestFailed, this, [this](quint64 requestId) {
        m_sentLogIns.remove(requestId);
        if (requestId == m_logoffRequest)
            m_logoffRequest = 0; // no reply will come
    });
    connect(&m_logInGuard, &QTimer::timeout, this, &ServiceSession::logInGuardFired);
    connect(m_checkServerClient, &FormPostClient::requestCompleted, this, &ServiceSession::readStatusReply);
    connect(&m_checkServerGuard, &QTimer::timeout, this, &ServiceSession::checkServerGuardFired);
    connect(m_chatClient, &FormPostClient::requestCompleted, this, &ServiceSession::readChatReply);
    connect(&m_chatGuard, &QTimer::timeout, this, &ServiceSession::chatGuardFired);
}

ServiceSession::~ServiceSession() = default;

// ----- Login and logoff -----

LoginRefusal ServiceSession::logIn(const QString &email, const QString &password)
{
    // The automatic login never comes here while it is held: this is the player's own login.
    m_state.AutoLogInHeldByLogOut = false;
    const LoginRefusal refusal = CheckLogInAllowed(m_state.Status.ServerState, m_launcherVersion,
                                                   m_state.Status.LatestLauncherVersion, email, password);
    if (refusal != LoginRefusal::None) {
        m_state.AutoLogIn = false;
        return refusal;
    }
    // Armed before the reply is known, so a login that times out can be repeated by
    // automaticLogInDue. A failure reply disarms it again.
    m_state.AutoLogIn = true;
    sendLogIn(NormalizeLoginEMail(email), password);
    return LoginRefusal::None;
}

void ServiceSession::sendLogIn(const QString &email, const QString &password)
{
    if (m_logInRequest != 0)
        return; // one login at a time; its guard frees the client when no reply comes
    // The login stops waiting for an earlier logoff. Should that reply still come, its id matches
    // neither field and it releases nothing.
    m_logoffRequest = 0;
    m_logInRequest = m_logInClient->post(m_endpoints.logIn, LoginRequestFields(email, password));
    // Kept per request because a late grant must open the session with the credentials it was
    // asked for, not with those of a newer login.
    m_sentLogIns.insert(m_logInRequest, {email, password});
    m_logInGuard.start();
}

void ServiceSession::sendLogoff()
{
    // Before any login, or while a login or logoff waits for its reply, nothing is sent.
    if (!logInReady() || !m_state.LoggedIn)
        return;
    m_logoffRequest =
        m_logInClient->post(m_endpoints.logIn, LogoffRequestFields(m_state.SessionEMail, m_state.LoginId));
}

void ServiceSession::logOut()
{
    // Must come before LoggedIn is cleared: sendLogoff sends nothing for a session that is already
    // closed.
    sendLogoff();
    m_chat.stop();
    m_state.AutoLogIn = false;
    m_state.LoggedIn = false;
}

bool ServiceSession::automaticLogInDue(bool savedCredentialsReady) const
{
    // A login in flight is not tested here; a repeated press then ends in sendLogIn, which drops
    // it while m_logInRequest is set.
    return m_state.Status.ServerState == QLatin1StringView("ON") && savedCredentialsReady && !m_state.LoggedIn
           && m_state.AutoLogIn;
}

void ServiceSession::readLogInReply(quint64 requestId, const QByteArray &body)
{
    if (requestId == m_logInRequest) {
        m_logInGuard.stop();
        m_logInRequest = 0;
    }
    if (requestId == m_logoffRequest)
        m_logoffRequest = 0;
    // Removes the entry as it reads it. A logoff has no entry and yields empty strings, which only
    // a granted reply would use.
    const SentLogIn sent = m_sentLogIns.take(requestId);

    const LoginReply reply = ParseLoginReply(ReadReplyText(body));
    switch (reply.outcome) {
    case LoginOutcome::Failure:
        m_state.LoggedIn = false;
        m_state.AutoLogIn = false;
        break;
    case LoginOutcome::Granted:
        m_state.SessionEMail = sent.eMail;
        m_state.SessionPassword = sent.password;
        m_state.UserName = reply.userName;
        m_state.LoginId = reply.loginId;
        m_state.LoggedIn = true;
        m_chat.prepareJoinAfterLogin();
        break;
    case LoginOutcome::None:
        break;
    }
    emit logInReplyRead(reply);
}

void ServiceSession::logInGuardFired()
{
    // The m_sentLogIns entry stays, so a grant that arrives after this can still open the session.
    // AutoLogIn is left as it is, which allows the next try.
    m_logInGuard.stop();
    m_logInRequest = 0;
    emit logInTimedOut(LoginTimeoutText);
}

// ----- Keep-alive and server status -----

void ServiceSession::sendKeepAlive()
{
    if (!m_keepAliveReady)
        return;
    // Cleared before posting; only the matching reply or the guard sets it again, which keeps one
    // keep-alive in flight.
    m_keepAliveReady = false;
    m_keepAliveRequest = m_checkServerClient->post(
        m_endpoints.checkServer, KeepAliveRequestFields(m_state.SessionEMail, m_state.LoginId, m_state.UserName));
    m_checkServerGuard.start();
}

void ServiceSession::readStatusReply(quint64 requestId, const QByteArray &body)
{
    const bool watched = requestId == m_keepAliveRequest;
    if (watched)
        m_checkServerGuard.stop();
    const StatusReplyEffects effects =
        m_state.Status.readStatusReply(ReadReplyText(body), m_launcherVersion, m_state.LoggedIn);
    if (effects.rearmAutoLogIn && !m_state.AutoLogInHeldByLogOut)
        m_state.AutoLogIn = true;
    if (effects.forceLogOut)
        emit logOutDemanded();
    if (watched) {
        m_keepAliveRequest = 0;
        m_keepAliveReady = true;
    }
    emit statusReplyRead(reportStatus());
}

void ServiceSession::checkServerGuardFired()
{
    m_checkServerGuard.stop();
    m_keepAliveRequest = 0;
    m_keepAliveReady = true;
    // The service is out of reach: the session ends here, without a logoff request.
    m_state.LoggedIn = false;
    m_state.Status.readTimeout();
    // LoggedIn is already false at this point, so the decision's forceLogOut stays false and asks
    // for no logout.
    emit statusTimedOut(reportStatus());
}

ServerStatusReport ServiceSession::reportStatus()
{
    ServerStatusReport report;
    report.decision = DecideServerStatus(m_state.Status.ServerState, m_state.Status.LatestLauncherVersion,
                                         m_launcherVersion, m_state.LoggedIn);
    const QString &announced = m_state.Status.LatestLauncherVersion;
    if (report.decision.olderLauncherAnnounced && announced != m_reportedOlderLauncher)
        report.consoleLine = OlderLauncherAnnouncedLine(announced);
    // Remembers the version while it is announced as older. Any other result, a time-out included,
    // empties it, so the same version is told again when it returns.
    m_reportedOlderLauncher = report.decision.olderLauncherAnnounced ? announced : QString();
    return report;
}

// ----- Chat -----

void ServiceSession::pollChat()
{
    if (!m_state.LoggedIn)
        return;
    m_chat.preparePoll();
    sendChatRequest();
}

void ServiceSession::sendChatRequest()
{
    // Empty when there is nothing to send; then neither the outstanding id nor its running guard
    // may be touched.
    const std::optional<FormFields> fields = m_chat.takeRequest(m_state.LoggedIn, m_state.UserName, m_state.LoginId);
    if (!fields)
        return; // a request is outstanding, or no session
    m_chatRequest = m_chatClient->post(m_endpoints.chat, *fields);
    m_chatGuard.start();
}

void ServiceSession::readChatReply(quint64 requestId, const QByteArray &body)
{
    // A reply that comes after its time-out is still shown; the request that went out since
    // stays the one outstanding.
    if (requestId == m_chatRequest) {
        m_chatGuard.stop();
        m_chatRequest = 0;
        m_chat.requestEnded();
    }
    const ChatReplyLine reply = m_chat.readReply(body);
    if (reply.show)
        emit chatReplyRead(reply);
}

void ServiceSession::chatGuardFired()
{
    m_chatGuard.stop();
    m_chatRequest = 0;
    // Releases the chat state as a matching reply would; without it takeRequest would go on
    // treating the request as outstanding.
    m_chat.requestEnded();
    emit chatTimedOut(ChatServerUnreachableText);
}

void ServiceSession::stop()
{
    m_checkServerGuard.stop();
    m_chatGuard.stop();
    // Stays false from here on: the guard is stopped and, with the id at 0, a late reply no longer
    // counts as watched.
    m_keepAliveReady = false;
    m_keepAliveRequest = 0;
    m_chatRequest = 0;
    m_chat.stop();
}
