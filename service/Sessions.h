// The sessions of one service process, in memory (the store beside the SQLite database).
#pragma once

#include "service/SessionStore.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace service {

class SessionTable final : public SessionStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit SessionTable(Clock clock = [] { return std::chrono::steady_clock::now(); });

    std::optional<std::string> open(const Account &account, const SessionLimits &limits) override;
    std::optional<SessionView> find(const std::string &loginId, Timeout timeout) override;
    bool close(const std::string &loginId) override;
    bool refresh(const std::string &loginId, Timeout timeout) override;
    bool takeChatAllowance(const std::string &loginId, Timeout timeout) override;
    bool isMember(const std::string &loginId, const std::string &channel, Timeout timeout) override;
    JoinResult join(const std::string &loginId, const std::string &channel, Timeout timeout) override;
    bool leave(const std::string &loginId, const std::string &channel, Timeout timeout) override;
    void deliver(const std::string &loginId, const std::string &line, Timeout timeout) override;
    void deliverToAll(const std::string &line, Timeout timeout) override;
    void deliverToChannel(const std::string &channel, const std::string &line, Timeout timeout) override;
    std::string deliverToUser(const std::string &userName, const std::string &line, Timeout timeout) override;
    std::string takeInbox(const InboxRead &read, Timeout timeout) override;

private:
    // A line sent to many sessions is held once, shared by their inboxes.
    using Line = std::shared_ptr<const std::string>;
    // Every line gets the next number when it is delivered: a poll puts a session's own lines
    // and the Global lines back in the order they were sent.
    struct NumberedLine {
        std::uint64_t number = 0;
        Line line;
    };
    struct Session {
        SessionView view;
        std::chrono::steady_clock::time_point openedAt;
        std::chrono::steady_clock::time_point lastKeepAlive;
        double chatAllowance = 0;
        std::chrono::steady_clock::time_point chatAllowanceAt;
        std::set<std::string, std::less<>> channels; // joined besides "Global"
        std::deque<NumberedLine> inbox;              // lines sent to this session alone or its channels
        std::uint64_t globalReadUpTo = 0;            // the Global lines after it are unread
    };

    static bool expired(const Session &session, std::chrono::steady_clock::time_point now, Timeout timeout);
    void removeExpired(Timeout timeout);
    void endOldestBeyond(std::int64_t accountId, std::size_t keep);
    // The unexpired session, under the lock; an expired one is removed.
    Session *lookUp(const std::string &loginId, Timeout timeout);
    void forEach(Timeout timeout, const std::function<void(Session &)> &visit);
    void push(Session &session, Line line);

    Clock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;
    std::uint64_t lastNumber_ = 0;
    // The newest Global lines, kept once for every session rather than copied into each inbox: a
    // poll never returns more than InboxLimit lines, so older ones can no longer be read.
    std::deque<NumberedLine> globalLines_;
};

} // namespace service
