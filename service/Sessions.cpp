#include "service/Sessions.h"

#include <sodium.h>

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

std::optional<std::string> SessionTable::open(const Account &account, std::size_t limit,
                                              std::chrono::seconds timeout)
{
    std::lock_guard lock(mutex_);
    removeExpired(timeout);
    if (sessions_.size() >= limit)
        return std::nullopt;
    Session session;
    session.loginId = NewLoginId();
    session.accountId = account.id;
    session.email = account.email;
    session.userName = account.userName;
    session.sessionEpoch = account.sessionEpoch;
    session.lastKeepAlive = clock_();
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

bool SessionTable::close(const std::string &loginId)
{
    std::lock_guard lock(mutex_);
    return sessions_.erase(loginId) > 0;
}

} // namespace service
