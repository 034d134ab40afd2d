#include "service/PollBatches.h"

#include "service/Endpoints.h"

namespace service {

std::vector<std::optional<std::string>> AnswerTogether(ServiceContext &context,
                                                       const std::vector<PollRequest> &requests)
{
    using Kind = PollRequest::Kind;
    std::vector<std::optional<std::string>> replies(requests.size());
    try {
        const auto settings = context.settings.current();
        const std::chrono::seconds timeout = settings->sessionTimeout;
        // The sessions the requests name, looked up together.
        std::vector<std::optional<SessionClaim>> claims(requests.size());
        std::vector<std::string> named;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].kind == Kind::ChatPoll) {
                claims[i] = ChatSender(requests[i].request);
                if (!claims[i])
                    replies[i] = "";
            } else if (const auto keepAlive = ReadKeepAlive(requests[i].request)) {
                claims[i] = keepAlive->claim;
                if (!claims[i])
                    replies[i] = StatusText(*settings, false);
            } else {
                replies[i] = "Error!";
            }
            if (claims[i])
                named.push_back(claims[i]->loginId);
        }
        const auto found = context.sessions.findMany(named, timeout);
        // The keep-alives and polls of the sessions that pass their checks, done together.
        std::vector<std::size_t> keptAlive, polled;
        std::vector<std::string> toRefresh;
        std::vector<InboxRead> toPoll;
        for (std::size_t i = 0, next = 0; i < requests.size(); ++i) {
            if (!claims[i])
                continue;
            const bool checked = CheckedSession(context, *claims[i], found[next++]).has_value();
            const bool poll = requests[i].kind == Kind::ChatPoll;
            if (!checked) {
                replies[i] = poll ? "" : StatusText(*settings, true);
            } else if (poll) {
                polled.push_back(i);
                toPoll.push_back(ChatInboxRead(requests[i].request, claims[i]->loginId));
            } else {
                keptAlive.push_back(i);
                toRefresh.push_back(claims[i]->loginId);
            }
        }
        const auto refreshed = context.sessions.refreshMany(toRefresh, timeout);
        for (std::size_t j = 0; j < keptAlive.size(); ++j)
            replies[keptAlive[j]] = StatusText(*settings, !refreshed[j]);
        auto inboxes = context.sessions.takeInboxes(toPoll, timeout);
        for (std::size_t j = 0; j < polled.size(); ++j)
            replies[polled[j]] = std::move(inboxes[j]);
    } catch (const std::exception &) {
        // The requests not answered yet fail as they would alone: 500.
    }
    return replies;
}

PollBatches::PollBatches(ServiceContext &context) : context_(context), thread_([this] { run(); }) {}

PollBatches::~PollBatches()
{
    stop();
}

void PollBatches::add(PollRequest request, LaterReply reply)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            requests_.push_back(std::move(request));
            replies_.push_back(std::move(reply));
            arrived_.notify_one();
            return;
        }
    }
    reply(std::nullopt);
}

void PollBatches::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    arrived_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void PollBatches::run()
{
    std::vector<PollRequest> requests;
    std::vector<LaterReply> replies;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            arrived_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (requests_.empty())
                return;
            requests.swap(requests_);
            replies.swap(replies_);
        }
        const auto texts = AnswerTogether(context_, requests);
        for (std::size_t i = 0; i < replies.size(); ++i) {
            std::optional<HttpReply> reply;
            if (texts[i])
                ReplyText(reply.emplace(), *texts[i]);
            replies[i](std::move(reply));
        }
        requests.clear();
        replies.clear();
    }
}

} // namespace service
