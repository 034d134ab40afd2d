// Chat commands. Every request is checked against the sessions first; a request that does not
// come from an open session of the user it names sends nothing and reads nothing. Every
// accepted request also answers, like "CheckChat", the lines that arrived since the last one.
#include "service/ChatText.h"
#include "service/Endpoints.h"

namespace service {

namespace {

void Deliver(Session &session, std::string line)
{
    session.inbox.push_back(std::move(line));
    if (session.inbox.size() > InboxLimit)
        session.inbox.pop_front();
}

class ChatRequest {
public:
    ChatRequest(ServiceContext &context, const HttpRequest &request, std::chrono::seconds timeout)
        : context_(context), request_(request), timeout_(timeout)
    {
    }

    void run(const std::string &sender, const std::string &loginId)
    {
        sender_ = sender;
        loginId_ = loginId;
        const std::string command = FormField(request_, "command").value_or("");
        if (command == "CheckChat")
            return;
        if (command == "Send!")
            send();
        else if (command == "Whisper")
            whisper();
        else if (command == "Join!")
            join();
        else if (command == "Leave!")
            leave();
        else
            notice("Unknown chat command.");
    }

    // The lines waiting for this session, joined by line feeds; empties the inbox.
    std::string takeLines()
    {
        std::string text;
        context_.sessions.withSession(loginId_, timeout_, [&](Session &session) {
            for (const std::string &line : session.inbox)
                text += (text.empty() ? "" : "\n") + line;
            session.inbox.clear();
        });
        return text;
    }

private:
    void notice(std::string_view text)
    {
        context_.sessions.withSession(loginId_, timeout_,
                                      [&](Session &session) { Deliver(session, NoticeLine(text)); });
    }

    std::optional<std::string> message()
    {
        const auto text = FormField(request_, "chattext");
        if (!text)
            return std::nullopt;
        auto cleaned = CleanChatMessage(*text);
        if (!cleaned)
            notice("Message refused: it must be UTF-8 text of at most 500 characters.");
        return cleaned;
    }

    // Lines beyond the session's send rate are dropped without a word: the reply stays what
    // the launcher expects, only the sender's own echo is missing.
    bool withinSendRate()
    {
        bool allowed = false;
        context_.sessions.withSession(loginId_, timeout_,
                                      [&](Session &session) { allowed = context_.sessions.takeChatAllowance(session); });
        return allowed;
    }

    bool isMember(const std::string &channel)
    {
        bool member = channel == GlobalChannel;
        context_.sessions.withSession(loginId_, timeout_,
                                      [&](Session &session) { member = member || session.channels.contains(channel); });
        return member;
    }

    void send()
    {
        const std::string channel = FormField(request_, "channel").value_or(std::string(GlobalChannel));
        if (!isMember(channel))
            return notice("You are not in channel " + (ValidChannelName(channel) ? channel : "?") + ".");
        const auto text = message();
        if (!text || !withinSendRate())
            return;
        const std::string line = ChannelLine(channel, sender_, *text);
        context_.sessions.forEach(timeout_, [&](Session &session) {
            if (channel == GlobalChannel || session.channels.contains(channel))
                Deliver(session, line);
        });
    }

    void whisper()
    {
        const auto target = FormField(request_, "wshpto");
        const auto text = message();
        if (!target || !text || !withinSendRate())
            return;
        std::string recipient;
        context_.sessions.forEach(timeout_, [&](Session &session) {
            if (SameUserName(session.userName, *target)) {
                Deliver(session, WhisperLine(sender_, *text));
                recipient = session.userName;
            }
        });
        if (recipient.empty())
            notice(ValidChannelName(*target) ? *target + " is not online." : "That player is not online.");
        else
            context_.sessions.withSession(loginId_, timeout_, [&](Session &session) {
                Deliver(session, WhisperEchoLine(recipient, *text));
            });
    }

    void join()
    {
        const std::string channel = FormField(request_, "channel").value_or("");
        if (channel == GlobalChannel)
            return notice("You are in channel Global.");
        if (!ValidChannelName(channel))
            return notice("A channel name is 1 to 24 letters, digits, '_' or '-'.");
        context_.sessions.withSession(loginId_, timeout_, [&](Session &session) {
            if (session.channels.size() < 16) {
                session.channels.insert(channel);
                Deliver(session, NoticeLine("You joined channel " + channel + "."));
            } else {
                Deliver(session, NoticeLine("You are in too many channels."));
            }
        });
    }

    void leave()
    {
        const std::string channel = FormField(request_, "channel").value_or("");
        if (channel == GlobalChannel)
            return notice("Every player stays in channel Global.");
        bool left = false;
        context_.sessions.withSession(loginId_, timeout_,
                                      [&](Session &session) { left = session.channels.erase(channel) > 0; });
        notice(left ? "You left channel " + channel + "." : "You are not in that channel.");
    }

    ServiceContext &context_;
    const HttpRequest &request_;
    std::chrono::seconds timeout_;
    std::string sender_;
    std::string loginId_;
};

} // namespace

void HandleChat(ServiceContext &context, const HttpRequest &request, HttpReply &response)
{
    const auto userName = FormField(request, "username");
    const auto loginId = FormField(request, "loginid");
    const std::chrono::seconds timeout = context.settings.current().sessionTimeout;
    std::string sender;
    if (!userName || !loginId
        || !WithCheckedSession(context, {*loginId, *userName, std::nullopt}, timeout,
                               [&](Session &session) { sender = session.userName; })) {
        ReplyText(response, "");
        return;
    }
    ChatRequest chat(context, request, timeout);
    chat.run(sender, *loginId);
    ReplyText(response, chat.takeLines());
}

} // namespace service
