// The launcher's session with the web service: the three form-POST clients (login and
// logoff, keep-alive with the server status, chat), their guard timers and the rule of one
// request at a time per client. It decides what each request carries and what each reply
// means, keeps SessionState up to date and reports to the window with plain data; the window
// shows it (texts, sounds, screens) and its engine tick says when to send. GUI-free.
#pragma once

#include "chat/ChatReply.h"
#include "chat/ChatRequestState.h"
#include "session/LoginReply.h"
#include "session/LoginRequest.h"
#include "session/ServerStatusDecision.h"
#include "session/ServiceTimings.h"
#include "session/SessionState.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUrl>

class FormPostClient;

// Response time-outs of the three clients and the intervals of their guard timers.
struct ServiceSessionTimings {
    int logInResponseMs = ServiceTimings::NetLogInResponseTimeoutMs;
    int logInGuardMs = ServiceTimings::LoginTOIntervalMs;
    int checkServerResponseMs = ServiceTimings::NetCheckServerResponseTimeoutMs;
    int checkServerGuardMs = ServiceTimings::CheckServerTOIntervalMs;
    int chatResponseMs = ServiceTimings::NetHTTPChatResponseTimeoutMs;
    int chatGuardMs = ServiceTimings::ChatTOIntervalMs;
};

struct ServiceEndpoints {
    QUrl logIn;       // login and logoff
    QUrl checkServer; // keep-alive and server status
    QUrl chat;

    // origin + "/game/login.server.php", "/game/check.server.php", "/game/chat.php".
    static ServiceEndpoints FromOrigin(const QString &origin);
};

// What a status reply or a status time-out means for the window: the decision, applied in
// its field order, then consoleLine when it is not empty.
struct ServerStatusReport {
    ServerStatusDecision decision;
    // The service announces an older launcher than this one: told once per version.
    QString consoleLine;
};

class ServiceSession : public QObject {
    Q_OBJECT
public:
    // state: the fields this session keeps up to date; not owned, outlives the session.
    explicit ServiceSession(SessionState &state, const ServiceSessionTimings &timings = {},
                            QObject *parent = nullptr);
    ~ServiceSession() override;

    void setEndpoints(const ServiceEndpoints &endpoints) { m_endpoints = endpoints; }
    const ServiceEndpoints &endpoints() const { return m_endpoints; }
    // The running launcher's version, compared with the newest one the service announces.
    void setLauncherVersion(const QString &version) { m_launcherVersion = version; }

    // --- Login and logoff ---
    // "Log In", by the player or the automatic login. Refused (and the automatic login
    // disarmed) unless the service is "ON", this launcher is the newest and both fields are
    // filled. Otherwise the automatic login is armed and the login goes out with the e-mail
    // in lower case, unless a login already waits for its reply. Lifts a Log Out's hold.
    LoginRefusal logIn(const QString &email, const QString &password);
    // The logoff of the open session; nothing while logged out or while a request of the
    // login client waits.
    void sendLogoff();
    // The session ends here (Log Out, or forced by the service): the logoff goes out, the chat
    // stops, the automatic login is disarmed.
    void logOut();
    // The player pressed Log Out: status replies no longer re-arm the automatic login.
    void holdAutomaticLogIn() { m_state.AutoLogInHeldByLogOut = true; }
    // Whether the automatic login should press "Log In" now: the service is "ON", the saved
    // credentials are at hand, nobody is logged in and the automatic login is armed.
    bool automaticLogInDue(bool savedCredentialsReady) const;
    // No login or logoff waits for its reply (LogInReady).
    bool logInReady() const { return m_logInRequest == 0 && m_logoffRequest == 0; }

    // --- Keep-alive and server status ---
    // The keep-alive that is also the status request; nothing while one waits.
    void sendKeepAlive();
    bool keepAliveReady() const { return m_keepAliveReady; }

    // --- Chat ---
    // While logged in: the pending command, or else a poll of "Global"; nothing while a chat
    // request waits.
    void pollChat();
    // The request fields that typed commands fill (ChatCommand ... ChatReady).
    ChatRequestState &chat() { return m_chat; }
    const ChatRequestState &chat() const { return m_chat; }
    bool chatReady() const { return m_chat.ChatReady; }

    // Exit: no keep-alive and no chat request any more; replies still on their way are shown
    // but free nothing.
    void stop();

    // The guard timers (LoginTO, CheckServerTO, ChatTO), for a look at them.
    const QTimer &logInGuard() const { return m_logInGuard; }
    const QTimer &checkServerGuard() const { return m_checkServerGuard; }
    const QTimer &chatGuard() const { return m_chatGuard; }

signals:
    // Every reply of the login client, logins and logoffs alike, after the session took it
    // in: a granted login is open (and its chat join prepared), a failure has logged out and
    // disarmed the automatic login. A reply after its guard fired is still handled in full.
    void logInReplyRead(const LoginReply &reply);
    // No reply to a login in time; the automatic login tries again.
    void logInTimedOut(const QString &line);
    // The service asked this session to log out ("LO|" while logged in): the window runs its
    // Log Out, which ends the session through logOut().
    void logOutDemanded();
    // A status reply was read: Status and the catalog's versions are up to date.
    void statusReplyRead(const ServerStatusReport &report);
    // No status reply in time: the service is out of reach, the session ended locally
    // (LoggedIn cleared, no logoff).
    void statusTimedOut(const ServerStatusReport &report);
    // A chat reply that shows (empty replies show nothing).
    void chatReplyRead(const ChatReplyLine &reply);
    // No chat reply in time; polling goes on.
    void chatTimedOut(const QString &line);

private:
    struct SentLogIn {
        QString eMail, password;
    };

    void sendLogIn(const QString &email, const QString &password);
    void sendChatRequest();
    void readLogInReply(quint64 requestId, const QByteArray &body);
    void logInGuardFired();
    void readStatusReply(quint64 requestId, const QByteArray &body);
    void checkServerGuardFired();
    void readChatReply(quint64 requestId, const QByteArray &body);
    void chatGuardFired();
    ServerStatusReport reportStatus();

    SessionState &m_state;
    ServiceEndpoints m_endpoints;
    QString m_launcherVersion;
    ChatRequestState m_chat;

    FormPostClient *m_logInClient;       // NetLogIn
    FormPostClient *m_checkServerClient; // NetCheckServer
    FormPostClient *m_chatClient;        // NetHTTPChat
    QTimer m_logInGuard, m_checkServerGuard, m_chatGuard;

    // The requests the guards and ready flags follow (0: none). A reply to any other request
    // (one that came after its guard fired) is still read but frees nothing.
    quint64 m_logInRequest = 0;
    // A logoff has no guard: its reply may never come, so a login does not wait for it.
    quint64 m_logoffRequest = 0;
    quint64 m_keepAliveRequest = 0;
    quint64 m_chatRequest = 0;
    bool m_keepAliveReady = true;
    // What each login still on its way sent: a granted reply opens the session for it.
    QHash<quint64, SentLogIn> m_sentLogIns;
    QString m_reportedOlderLauncher; // the older announced version the console told of
};
