// The open sessions: who they belong to, when they last sent a keep-alive, their chat channels
// and the chat lines waiting for their next poll. One interface, two stores: in the memory of
// one service process (SessionTable), or in PostgreSQL, shared by every instance on it.
#pragma once

#include "service/Database.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace service {

// Lines kept for a session that does not poll (its chat is suspended while some games run).
inline constexpr std::size_t InboxLimit = 256;
// Channels one session may be in besides "Global".
inline constexpr std::size_t ChannelLimit = 16;

// Chat send rate of one session: a burst of lines, then one line per second. Enough for a
// person typing; far below what would push other sessions' inboxes over.
inline constexpr double ChatBurstLines = 10;
inline constexpr double ChatLinesPerSecond = 1;

// The allowance after `elapsedSeconds` of refill, and whether a line may be sent from it
// (then the line is already taken off).
struct ChatAllowance {
    double lines = 0;
    bool granted = false;
};
ChatAllowance TakeChatLine(double lines, double elapsedSeconds);

// The limits a login is opened under.
struct SessionLimits {
    std::size_t total = 500;      // open sessions of all accounts
    std::size_t perAccount = 4;   // a new login beyond it ends that account's oldest session
    std::chrono::seconds timeout{30};
};

// What a request needs to know of its session.
struct SessionView {
    std::int64_t accountId = 0;
    std::string email;
    std::string userName;
    std::int64_t sessionEpoch = 0; // the account's epoch at login
    // Whether the account still allows the session (enabled, its sessions not ended since),
    // when the store read the account in the same look-up; otherwise the caller reads it.
    std::optional<bool> accountAllows;
};

// A poll's read of its session's lines: `shownUpTo` is the number of the last line its launcher
// has shown, when the launcher says.
struct InboxRead {
    InboxRead(std::string id, std::optional<std::int64_t> shown = std::nullopt)
        : loginId(std::move(id)), shownUpTo(shown)
    {
    }
    std::string loginId;
    std::optional<std::int64_t> shownUpTo;
};

// Every call that names a login id and a time-out treats an expired session as gone (and
// removes it); those calls return false or nothing then.
class SessionStore {
public:
    using Timeout = std::chrono::seconds;
    virtual ~SessionStore() = default;

    // Opens a session for the account unless `limits.total` unexpired sessions are open.
    // When the account already holds `limits.perAccount` sessions, its oldest ones are ended
    // first. Returns the new login id: 128 random bits as 32 hexadecimal digits.
    virtual std::optional<std::string> open(const Account &account, const SessionLimits &limits) = 0;
    virtual std::optional<SessionView> find(const std::string &loginId, Timeout timeout) = 0;
    virtual bool close(const std::string &loginId) = 0;
    // The keep-alive.
    virtual bool refresh(const std::string &loginId, Timeout timeout) = 0;
    // Takes one line of the session's chat allowance; false when it is used up.
    virtual bool takeChatAllowance(const std::string &loginId, Timeout timeout) = 0;

    virtual bool isMember(const std::string &loginId, const std::string &channel, Timeout timeout) = 0;
    enum class JoinResult { Joined, TooManyChannels, NoSession };
    // At most ChannelLimit channels; joining one again is a join.
    virtual JoinResult join(const std::string &loginId, const std::string &channel, Timeout timeout) = 0;
    // False when the session was not in the channel.
    virtual bool leave(const std::string &loginId, const std::string &channel, Timeout timeout) = 0;

    // Chat lines go to inboxes of at most InboxLimit lines; the oldest give way.
    virtual void deliver(const std::string &loginId, const std::string &line, Timeout timeout) = 0;
    virtual void deliverToAll(const std::string &line, Timeout timeout) = 0;
    virtual void deliverToChannel(const std::string &channel, const std::string &line, Timeout timeout) = 0;
    // To every session of the user (ASCII case-insensitive); returns the user name as the
    // account spells it, or "" when the user has no session.
    virtual std::string deliverToUser(const std::string &userName, const std::string &line, Timeout timeout) = 0;
    // The waiting lines, oldest first, joined by line feeds. Without `read.shownUpTo` they
    // count as read once returned. With it, the lines up to that number (never beyond the
    // newest line, never back before what was read already) count as read, and the later
    // ones are returned numbered (NumberedChatLines.h), again by every poll until one
    // acknowledges them.
    virtual std::string takeInbox(const InboxRead &read, Timeout timeout) = 0;

    // The look-up, keep-alive and poll for many sessions at once, one result per login id in
    // their order; the same as one call after the other. A store on a database server answers
    // each with one statement.
    virtual std::vector<std::optional<SessionView>> findMany(const std::vector<std::string> &loginIds,
                                                             Timeout timeout)
    {
        std::vector<std::optional<SessionView>> views;
        for (const std::string &loginId : loginIds)
            views.push_back(find(loginId, timeout));
        return views;
    }
    virtual std::vector<bool> refreshMany(const std::vector<std::string> &loginIds, Timeout timeout)
    {
        std::vector<bool> refreshed;
        for (const std::string &loginId : loginIds)
            refreshed.push_back(refresh(loginId, timeout));
        return refreshed;
    }
    virtual std::vector<std::string> takeInboxes(const std::vector<InboxRead> &reads, Timeout timeout)
    {
        std::vector<std::string> inboxes;
        for (const InboxRead &read : reads)
            inboxes.push_back(takeInbox(read, timeout));
        return inboxes;
    }
};

// 128 random bits as 32 hexadecimal digits.
std::string NewLoginId();

} // namespace service
