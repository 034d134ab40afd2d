// Chat commands. Every request is checked against the sessions first; a request that does not
// come from an open session of the user it names sends nothing and reads nothing. Every
// accepted request also answers, like "CheckChat", the lines that arrived since the last one.
#include "chat/NumberedChatLines.h"
#include "service/ChatText.h"
#include "service/Endpoints.h"

namespace service {

namespace {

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
        if (IsChatPoll(request_))
            return;
        const std::string command = FormField(request_, "command").value_or("");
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

    // The lines waiting for this session, joined by line feeds.
    std::string takeLines() { return context_.sessions.takeInbox(ChatInboxRead(request_, loginId_), timeout_); }

private:
    void notice(std::string_view text)
    {
        context_.sessions.deliver(loginId_, NoticeLine(text), timeout_);
    }

    // Empty when there is no text to send. A missing field passes silently, while text that was
    // refused also leaves a notice for the sender.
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
        return context_.sessions.takeChatAllowance(loginId_, timeout_);
    }

    // Global has no membership record to ask for: every session counts as a member.
    bool isMember(const std::string &channel)
    {
        return channel == GlobalChannel || context_.sessions.isMember(loginId_, channel, timeout_);
    }

    // A request without a channel goes to Global. Membership is checked first and the send rate
    // last, so a refused message does not use up any of the allowance.
    void send()
    {
        const std::string channel = FormField(request_, "channel").value_or(std::string(GlobalChannel));
        // The requested name is repeated only if it is a valid channel name; otherwise "?" stands
        // in, so that arbitrary request text does not end up in a chat line.
        if (!isMember(channel))
            return notice("You are not in channel " + (ValidChannelName(channel) ? channel : "?") + ".");
        const auto text = message();
        if (!text || !withinSendRate())
            return;
        const std::string line = ChannelLine(channel, sender_, *text);
        if (channel == GlobalChannel)
            context_.sessions.deliverToAll(line, timeout_);
        else
            context_.sessions.deliverToChannel(channel, line, timeout_);
    }

    // The allowance is taken before the recipient is looked up, so a whisper to someone who is
    // offline counts against the send rate too.
    void whisper()
    {
        const auto target = FormField(request_, "wshpto");
        const auto text = message();
        if (!target || !text || !withinSendRate())
            return;
        // The store returns the recipient's name, or an empty string when nobody received the
        // line. The echo uses that returned name, not the spelling in the request.
        const std::string recipient = context_.sessions.deliverToUser(*target, WhisperLine(sender_, *text), timeout_);
        if (recipient.empty())
            notice(ValidChannelName(*target) ? *target + " is not online." : "That player is not online.");
        else
            context_.sessions.deliver(loginId_, WhisperEchoLine(recipient, *text), timeout_);
    }

    // Global is answered before the name check because it is itself a valid name and would
    // otherwise be joined like an ordinary channel.
    void join()
    {
        const std::string channel = FormField(request_, "channel").value_or("");
        if (channel == GlobalChannel)
            return notice("You are in channel Global.");
        if (!ValidChannelName(channel))
            return notice("A channel name is 1 to 24 letters, digits, '_' or '-'.");
        switch (context_.sessions.join(loginId_, channel, timeout_)) {
        case SessionStore::JoinResult::Joined: return notice("You joined channel " + channel + ".");
        case SessionStore::JoinResult::TooManyChannels: return notice("You are in too many channels.");
        // The session ended after HandleChat checked it, so there is no inbox left for a notice.
        case SessionStore::JoinResult::NoSession: return;
        }
    }

    void leave()
    {
        const std::string channel = FormField(request_, "channel").value_or("");
        if (channel == GlobalChannel)
            return notice("Every player stays in channel Global.");
        // The name is not validated here; it is repeated only when the store confirms that the
        // session was in that channel.
        const bool left = context_.sessions.leave(loginId_, channel, timeout_);
        notice(left ? "You left channel " + channel + "." : "You are not in that channel.");
    }

    ServiceContext &context_;
    const HttpRequest &request_;
    std::chrono::seconds timeout_;
    std::string sender_;
    std::string loginId_;
};

} // namespace

std::optional<SessionClaim> ChatSender(const HttpRequest &request)
{
    const auto userName = FormField(request, "username");
    const auto loginId = FormField(request, "loginid");
    if (!userName || !loginId)
        return std::nullopt;
    return SessionClaim{*loginId, *userName, std::nullopt};
}

bool IsChatPoll(const HttpRequest &request)
{
    return FormField(request, "command") == "CheckChat";
}

InboxRead ChatInboxRead(const HttpRequest &request, const std::string &loginId)
{
    const auto shown = FormField(request, ShownUpToField.data());
    return InboxRead(loginId, shown ? ReadShownUpTo(*shown) : std::nullopt);
}

void HandleChat(ServiceContext &context, const HttpRequest &request, HttpReply &response)
{
    const auto sender = ChatSender(request);
    const std::chrono::seconds timeout = context.settings.current()->sessionTimeout;
    const auto session = sender ? CheckedSession(context, *sender, timeout) : std::nullopt;
    if (!session) {
        ReplyText(response, "");
        return;
    }
    ChatRequest chat(context, request, timeout);
    chat.run(session->userName, sender->loginId);
    ReplyText(response, chat.takeLines());
}

} // namespace service
