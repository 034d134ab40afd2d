#include "service/Sessions.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace service {

namespace {

std::string NewLoginId()
{
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

} // namespace

SessionTable::SessionTable(Clock clock) : clock_(std::move(clock))
{
    if (sodium_init() < 0)
        throw ServiceError("The random number library could not start.");
}

bool SessionTable::expired(const Session &session, std::chrono::seconds timeout) const
{
    return clock_() - session.lastKeepAlive > timeout;
}

void SessionTable::removeExpired(std::chrono::seconds timeout)
{
    std::erase_if(sessions_, [&](const auto &entry) { return expired(entry.second, timeout); });
}

void SessionTable::endOldestBeyond(std::int64_t accountId, std::size_t keep)
{
    std::vector<std::unordered_map<std::string, Session>::iterator> own;
    for (auto entry = sessions_.begin(); entry != sessions_.end(); ++entry)
        if (entry->second.accountId == accountId)
            own.push_back(entry);
    if (own.size() <= keep)
        return;
    std::sort(own.begin(), own.end(), [](const auto &a, const auto &b) { return a->second.openedAt < b->second.openedAt; });
    for (std::size_t i = 0; i < own.size() - keep; ++i)
        sessions_.erase(own[i]);
}

std::optional<std::string> SessionTable::open(const Account &account, const SessionLimits &limits)
{
    std::lock_guard lock(mutex_);
    removeExpired(limits.timeout);
    // One account cannot hold every slot: its own oldest sessions make room for its new one.
    endOldestBeyond(account.id, limits.perAccount > 0 ? limits.perAccount - 1 : 0);
    if (sessions_.size() >= limits.total)
        return std::nullopt;
    Session session;
    session.loginId = NewLoginId();
    session.accountId = account.id;
    session.email = account.email;
    session.userName = account.userName;
    session.sessionEpoch = account.sessionEpoch;
    session.openedAt = clock_();
    session.lastKeepAlive = session.openedAt;
    session.chatAllowance = ChatBurstLines;
    session.chatAllowanceAt = session.openedAt;
    const std::string id = session.loginId;
    sessions_.emplace(id, std::move(session));
    return id;
}

bool SessionTable::withSession(const std::string &loginId, std::chrono::seconds timeout,
                               const std::function<void(Session &)> &visit)
{
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(loginId);
    if (found == sessions_.end())
        return false;
    if (expired(found->second, timeout)) {
        sessions_.erase(found);
        return false;
    }
    visit(found->second);
    return true;
}

void SessionTable::forEach(std::chrono::seconds timeout, const std::function<void(Session &)> &visit)
{
    std::lock_guard lock(mutex_);
    for (auto &[id, session] : sessions_)
        if (!expired(session, timeout))
            visit(session);
}

bool SessionTable::takeChatAllowance(Session &session)
{
    const auto now = clock_();
    const double seconds = std::chrono::duration<double>(now - session.chatAllowanceAt).count();
    session.chatAllowance = std::min(ChatBurstLines, session.chatAllowance + seconds * ChatLinesPerSecond);
    session.chatAllowanceAt = now;
    if (session.chatAllowance < 1)
        return false;
    session.chatAllowance -= 1;
    return true;
}

bool SessionTable::close(const std::string &loginId)
{
    std::lock_guard lock(mutex_);
    return sessions_.erase(loginId) > 0;
}

} // namespace service
