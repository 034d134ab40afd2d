#include "service/Sessions.h"

#include "chat/NumberedChatLines.h"
#include "service/ChatText.h"
#include "service/ServiceError.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace service {

std::string NewLoginId()
{
    // sodium_init returns 0 the first time and 1 when already initialised, so only a negative
    // result is a failure.
    if (sodium_init() < 0)
        throw ServiceError("The random number library could not start.");
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits per byte and the terminating zero: 33 characters for 16 bytes.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Refills by elapsed time up to the burst size, then takes one line if a whole one is there. With
// 0.5 left, 0.25 seconds later gives 0.75 and is refused; from 0.75, another 0.25 seconds gives 1,
// which is granted and leaves 0. A negative elapsed time counts as none.
ChatAllowance TakeChatLine(double lines, double elapsedSeconds)
{
    const double refilled = std::min(ChatBurstLines, lines + std::max(0.0, elapsedSeconds) * ChatLinesPerSecond);
    if (refilled < 1)
        return {refilled, false};
    return {refilled - 1, true};
}

SessionTable::SessionTable(Clock clock) : clock_(std::move(clock))
{
    if (sodium_init() < 0)
        throw ServiceError("The random number library could not start.");
}

bool SessionTable::expired(const Session &session, std::chrono::steady_clock::time_point now, Timeout timeout)
{
    // A session whose last keep-alive is exactly the time-out ago is still open.
    return now - session.lastKeepAlive > timeout;
}

void SessionTable::removeExpired(Timeout timeout)
{
    const auto now = clock_();
    std::erase_if(sessions_, [&](const auto &entry) { return expired(entry.second, now, timeout); });
}

// Leaves the account at most `keep` sessions. With perAccount 4, open passes 3: an account holding
// 4 loses its oldest one, and the new login makes it 4 again.
void SessionTable::endOldestBeyond(std::int64_t accountId, std::size_t keep)
{
    std::vector<std::unordered_map<std::string, Session>::iterator> own;
    for (auto entry = sessions_.begin(); entry != sessions_.end(); ++entry)
        if (entry->second.view.accountId == accountId)
            own.push_back(entry);
    if (own.size() <= keep)
        return;
    std::sort(own.begin(), own.end(), [](const auto &a, const auto &b) { return a->second.openedAt < b->second.openedAt; });
    // Erasing from an unordered_map invalidates only the iterators to the erased entry, so the
    // others collected in `own` remain usable.
    for (std::size_t i = 0; i < own.size() - keep; ++i)
        sessions_.erase(own[i]);
}

// The pointer is good only while the caller holds the lock, since another call may erase the
// session. A look-up does not count as a keep-alive; only refresh moves that time.
SessionTable::Session *SessionTable::lookUp(const std::string &loginId, Timeout timeout)
{
    const auto found = sessions_.find(loginId);
    if (found == sessions_.end())
        return nullptr;
    if (expired(found->second, clock_(), timeout)) {
        sessions_.erase(found);
        return nullptr;
    }
    return &found->second;
}

void SessionTable::forEach(Timeout timeout, const std::function<void(Session &)> &visit)
{
    const auto now = clock_();
    // Expired sessions are skipped rather than erased, which would break this loop. For the same
    // reason `visit` must not add or remove sessions.
    for (auto &[id, session] : sessions_)
        if (!expired(session, now, timeout))
            visit(session);
}

void SessionTable::push(Session &session, Line line)
{
    // The counter is shared by all sessions and the Global queue, so numbers rise within every
    // inbox but may have gaps.
    session.inbox.push_back({++lastNumber_, std::move(line)});
    if (session.inbox.size() > InboxLimit)
        session.inbox.pop_front();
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
    session.view = {account.id, account.email, account.userName, account.sessionEpoch, std::nullopt};
    session.openedAt = clock_();
    session.lastKeepAlive = session.openedAt;
    session.chatAllowance = ChatBurstLines;
    session.chatAllowanceAt = session.openedAt;
    session.globalReadUpTo = lastNumber_;
    std::string id = NewLoginId();
    sessions_.emplace(id, std::move(session));
    return id;
}

std::optional<SessionView> SessionTable::find(const std::string &loginId, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    const Session *session = lookUp(loginId, timeout);
    // Returns a copy, which stays valid after the lock is released and the session is closed.
    return session ? std::optional<SessionView>(session->view) : std::nullopt;
}

bool SessionTable::close(const std::string &loginId)
{
    std::lock_guard lock(mutex_);
    return sessions_.erase(loginId) > 0;
}

bool SessionTable::refresh(const std::string &loginId, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    Session *session = lookUp(loginId, timeout);
    if (session)
        session->lastKeepAlive = clock_();
    return session != nullptr;
}

bool SessionTable::takeChatAllowance(const std::string &loginId, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    Session *session = lookUp(loginId, timeout);
    if (!session)
        return false;
    const auto now = clock_();
    const ChatAllowance taken = TakeChatLine(
        session->chatAllowance, std::chrono::duration<double>(now - session->chatAllowanceAt).count());
    // Stored even after a refusal, together with the new time: the fraction refilled so far is
    // kept and no interval is counted twice.
    session->chatAllowance = taken.lines;
    session->chatAllowanceAt = now;
    return taken.granted;
}

bool SessionTable::isMember(const std::string &loginId, const std::string &channel, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    const Session *session = lookUp(loginId, timeout);
    return session && session->channels.contains(channel);
}

SessionStore::JoinResult SessionTable::join(const std::string &loginId, const std::string &channel, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    Session *session = lookUp(loginId, timeout);
    if (!session)
        return JoinResult::NoSession;
    if (session->channels.size() >= ChannelLimit)
        return JoinResult::TooManyChannels;
    session->channels.insert(channel);
    return JoinResult::Joined;
}

bool SessionTable::leave(const std::string &loginId, const std::string &channel, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    Session *session = lookUp(loginId, timeout);
    return session && session->channels.erase(channel) > 0;
}

void SessionTable::deliver(const std::string &loginId, const std::string &line, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    if (Session *session = lookUp(loginId, timeout))
        push(*session, std::make_shared<const std::string>(line));
}

void SessionTable::deliverToAll(const std::string &line, Timeout)
{
    // Held once for every open session; an expired one cannot read it, as its poll ends it.
    auto shared = std::make_shared<const std::string>(line);
    std::lock_guard lock(mutex_);
    // Numbered under the lock, so the queue stays sorted by number, which the binary search in
    // takeInbox relies on.
    globalLines_.push_back({++lastNumber_, std::move(shared)});
    if (globalLines_.size() > InboxLimit)
        globalLines_.pop_front();
}

void SessionTable::deliverToChannel(const std::string &channel, const std::string &line, Timeout timeout)
{
    const auto shared = std::make_shared<const std::string>(line);
    std::lock_guard lock(mutex_);
    forEach(timeout, [&](Session &session) {
        if (session.channels.contains(channel))
            push(session, shared);
    });
}

std::string SessionTable::deliverToUser(const std::string &userName, const std::string &line, Timeout timeout)
{
    const auto shared = std::make_shared<const std::string>(line);
    std::lock_guard lock(mutex_);
    std::string recipient;
    forEach(timeout, [&](Session &session) {
        if (SameUserName(session.view.userName, userName)) {
            push(session, shared);
            // Taken from the session, not the argument, so the caller gets the account's spelling.
            // It stays empty when no session matched.
            recipient = session.view.userName;
        }
    });
    return recipient;
}

std::string SessionTable::takeInbox(const InboxRead &read, Timeout timeout)
{
    std::lock_guard lock(mutex_);
    Session *session = lookUp(read.loginId, timeout);
    if (!session)
        return {};
    // Acknowledged lines are read; without an acknowledgement, all that are returned now.
    if (read.shownUpTo) {
        const std::uint64_t acknowledged = std::min<std::uint64_t>(std::uint64_t(*read.shownUpTo), lastNumber_);
        while (!session->inbox.empty() && session->inbox.front().number <= acknowledged)
            session->inbox.pop_front();
        session->globalReadUpTo = std::max(session->globalReadUpTo, acknowledged);
    }
    // The unread Global lines and the session's own, in the order they were sent; of those,
    // the newest InboxLimit.
    auto global = std::partition_point(globalLines_.begin(), globalLines_.end(), [&](const NumberedLine &line) {
        return line.number <= session->globalReadUpTo;
    });
    auto own = session->inbox.cbegin();
    std::vector<const NumberedLine *> lines;
    lines.reserve(std::size_t(globalLines_.end() - global) + session->inbox.size());
    while (global != globalLines_.end() || own != session->inbox.cend()) {
        const bool globalFirst =
            own == session->inbox.cend() || (global != globalLines_.end() && global->number < own->number);
        lines.push_back(&*(globalFirst ? global++ : own++));
    }
    const std::size_t first = lines.size() > InboxLimit ? lines.size() - InboxLimit : 0;
    std::string text;
    if (read.shownUpTo) {
        for (std::size_t i = first; i < lines.size(); ++i)
            AppendNumberedLine(text, std::int64_t(lines[i]->number), *lines[i]->line);
        return text;
    }
    std::size_t length = lines.size() - first;
    for (std::size_t i = first; i < lines.size(); ++i)
        length += lines[i]->line->size();
    text.reserve(length);
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (!text.empty())
            text += '\n';
        text += *lines[i]->line;
    }
    session->globalReadUpTo = lastNumber_;
    session->inbox.clear();
    return text;
}

} // namespace service
