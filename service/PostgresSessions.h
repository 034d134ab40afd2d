// Sessions, channel membership and chat in PostgreSQL: every service instance on the database
// sees every session, so a line sent through one instance is read through another. A line is
// stored once, whatever the number of its readers; each session reads on from where it was.
#pragma once

#include "service/PostgresConnections.h"
#include "service/SessionStore.h"

#include <memory>

namespace service {

class PostgresSessions final : public SessionStore {
public:
    explicit PostgresSessions(std::shared_ptr<PostgresConnections> connections)
        : connections_(std::move(connections))
    {
    }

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
    std::vector<std::optional<SessionView>> findMany(const std::vector<std::string> &loginIds,
                                                     Timeout timeout) override;
    std::vector<bool> refreshMany(const std::vector<std::string> &loginIds, Timeout timeout) override;
    std::vector<std::string> takeInboxes(const std::vector<InboxRead> &reads, Timeout timeout) override;

private:
    enum class AudienceKind { All, Channel, User, Session };
    // Every how many lines the chat log drops the lines no session will read.
    static constexpr long long ChatLogPruneEvery = 256;

    // Adds the line for its audience when an unexpired session is in it; returns the user name
    // of one such session, or "" when there is none.
    std::string appendLine(AudienceKind kind, const std::string &audience, const std::string &line, Timeout timeout);

    std::shared_ptr<PostgresConnections> connections_;
};

} // namespace service
