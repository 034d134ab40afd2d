#include "service/PollBatches.h"

#include "service/Endpoints.h"

namespace service {

PollBatches::PollBatches(ServiceContext &context) : context_(context), thread_([this] { run(); }) {}

PollBatches::~PollBatches()
{
    stop();
}

void PollBatches::add(Kind kind, const HttpRequest &request, LaterReply reply)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back({kind, request, std::move(reply)});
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
    std::vector<Waiting> batch;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            arrived_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            batch.swap(queue_);
        }
        answer(batch);
        batch.clear();
    }
}

namespace {

HttpReply TextReply(const std::string &text)
{
    HttpReply reply;
    ReplyText(reply, text);
    return reply;
}

} // namespace

void PollBatches::answer(std::vector<Waiting> &batch)
{
    std::vector<std::optional<std::string>> replies(batch.size());
    try {
        const auto settings = context_.settings.current();
        const std::chrono::seconds timeout = settings->sessionTimeout;
        // The sessions the requests name, looked up together.
        std::vector<std::optional<SessionClaim>> claims(batch.size());
        std::vector<std::string> named;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].kind == Kind::ChatPoll) {
                claims[i] = ChatSender(batch[i].request);
                if (!claims[i])
                    replies[i] = "";
            } else if (const auto keepAlive = ReadKeepAlive(batch[i].request)) {
                claims[i] = keepAlive->claim;
                if (!claims[i])
                    replies[i] = StatusText(*settings, false);
            } else {
                replies[i] = "Error!";
            }
            if (claims[i])
                named.push_back(claims[i]->loginId);
        }
        const auto found = context_.sessions.findMany(named, timeout);
        // The keep-alives and polls of the sessions that pass their checks, done together.
        std::vector<std::size_t> keptAlive, polled;
        std::vector<std::string> toRefresh, toPoll;
        for (std::size_t i = 0, next = 0; i < batch.size(); ++i) {
            if (!claims[i])
                continue;
            const bool checked = CheckedSession(context_, *claims[i], found[next++]).has_value();
            const bool poll = batch[i].kind == Kind::ChatPoll;
            if (!checked) {
                replies[i] = poll ? "" : StatusText(*settings, true);
            } else if (poll) {
                polled.push_back(i);
                toPoll.push_back(claims[i]->loginId);
            } else {
                keptAlive.push_back(i);
                toRefresh.push_back(claims[i]->loginId);
            }
        }
        const auto refreshed = context_.sessions.refreshMany(toRefresh, timeout);
        for (std::size_t j = 0; j < keptAlive.size(); ++j)
            replies[keptAlive[j]] = StatusText(*settings, !refreshed[j]);
        auto inboxes = context_.sessions.takeInboxes(toPoll, timeout);
        for (std::size_t j = 0; j < polled.size(); ++j)
            replies[polled[j]] = std::move(inboxes[j]);
    } catch (const std::exception &) {
        // The requests not answered yet fail as they would alone: 500.
    }
    for (std::size_t i = 0; i < batch.size(); ++i)
        batch[i].reply(replies[i] ? std::optional<HttpReply>(TextReply(*replies[i])) : std::nullopt);
}

} // namespace service
