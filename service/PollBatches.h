// Keep-alives and chat polls of a service whose storage is on a database server. Every
// launcher sends them all the time, and each alone costs a few statements and a thread waiting
// for them. Here the network threads hand them on and go on; one thread answers all that wait
// with a few statements (the settings, the sessions, the keep-alives, the inboxes), however
// many they are. Each gets the reply it would get alone.
#pragma once

#include "service/HttpsServer.h"
#include "service/ServiceContext.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace service {

class PollBatches {
public:
    enum class Kind { KeepAlive, ChatPoll };

    explicit PollBatches(ServiceContext &context);
    ~PollBatches();
    PollBatches(const PollBatches &) = delete;
    PollBatches &operator=(const PollBatches &) = delete;

    // Queues the request; `reply` is called once with its answer, on this object's thread.
    void add(Kind kind, const HttpRequest &request, LaterReply reply);
    // Answers what is queued, then ends the thread; later requests get 500.
    void stop();

private:
    struct Waiting {
        Kind kind;
        HttpRequest request;
        LaterReply reply;
    };

    void run();
    void answer(std::vector<Waiting> &batch);

    ServiceContext &context_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Waiting> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace service
