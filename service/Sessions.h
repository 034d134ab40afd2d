// The open sessions of the running service, in memory: who they belong to, when they last
// sent a keep-alive, their chat channels and the chat lines waiting for their next poll.
#pragma once

#include "service/Accounts.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace service {

struct Session {
    std::string loginId;
    std::int64_t accountId = 0;
    std::string email;
    std::string userName;
    std::int64_t sessionEpoch = 0; // the account's epoch at login
    std::chrono::steady_clock::time_point openedAt;
    std::chrono::steady_clock::time_point lastKeepAlive;
    // Chat lines this session may still send now, refilled over time (see takeChatAllowance).
    double chatAllowance = 0;
    std::chrono::steady_clock::time_point chatAllowanceAt;
    std::set<std::string, std::less<>> channels; // joined besides "Global"
    std::deque<std::string> inbox;
};

// Lines kept for a session that does not poll (its chat is suspended while some games run).
inline constexpr std::size_t InboxLimit = 256;

// Chat send rate of one session: a burst of lines, then one line per second. Enough for a
// person typing; far below what would push other sessions' inboxes over.
inline constexpr double ChatBurstLines = 10;
inline constexpr double ChatLinesPerSecond = 1;

// The limits a login is opened under.
struct SessionLimits {
    std::size_t total = 500;      // open sessions of all accounts
    std::size_t perAccount = 4;   // a new login beyond it ends that account's oldest session
    std::chrono::seconds timeout{30};
};

class SessionTable {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit SessionTable(Clock clock = [] { return std::chrono::steady_clock::now(); });

    // Opens a session for the account unless `limits.total` unexpired sessions are open.
    // When the account already holds `limits.perAccount` sessions, its oldest ones are ended
    // first. Returns the new login id: 128 random bits as 32 hexadecimal digits.
    std::optional<std::string> open(const Account &account, const SessionLimits &limits);

    // Runs `visit` on the session with that login id when it exists and has not expired;
    // an expired session is removed. Returns false when there was none.
    bool withSession(const std::string &loginId, std::chrono::seconds timeout,
                     const std::function<void(Session &)> &visit);
    // Runs `visit` on every unexpired session.
    void forEach(std::chrono::seconds timeout, const std::function<void(Session &)> &visit);

    bool close(const std::string &loginId);
    void refresh(Session &session) { session.lastKeepAlive = clock_(); }
    // Takes one line of the session's chat allowance; false when it is used up.
    bool takeChatAllowance(Session &session);

private:
    bool expired(const Session &session, std::chrono::seconds timeout) const;
    void removeExpired(std::chrono::seconds timeout);
    void endOldestBeyond(std::int64_t accountId, std::size_t keep);

    Clock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;
};

} // namespace service
