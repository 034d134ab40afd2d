// Keep-alives and chat polls of a service whose storage is on a database server. Every
// launcher sends them all the time, and each alone costs a few statements and a thread waiting
// for them. Here the network threads hand them on and go on; one thread answers all that wait
// with a few statements (the settings, the sessions, the keep-alives, the inboxes), however
// many they are. Each gets the reply it would get alone.
#pragma once

#include "service/HttpServer.h"
#include "service/ServiceContext.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace service {

struct PollRequest {
    enum class Kind { KeepAlive, ChatPoll };
    Kind kind;
    HttpRequest request;
};

// The reply texts of keep-alives and polls answered together, each the one it would get alone;
// nothing for those a failure of the database left without one.
std::vector<std::optional<std::string>> AnswerTogether(ServiceContext &context,
                                                       const std::vector<PollRequest> &requests);

class PollBatches {
public:
    explicit PollBatches(ServiceContext &context);
    ~PollBatches();
    PollBatches(const PollBatches &) = delete;
    PollBatches &operator=(const PollBatches &) = delete;

    // Queues the request; `reply` is called once with its answer, on this object's thread.
    void add(PollRequest request, LaterReply reply);
    // Answers what is queued, then ends the thread; later requests get 500.
    void stop();

private:
    void run();

    ServiceContext &context_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<PollRequest> requests_; // queued, with their replies
    std::vector<LaterReply> replies_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace service
