// Sessions, channel membership and chat inboxes in PostgreSQL: every service instance on the
// database sees every session, so a line sent through one instance is read through another.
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
    std::string takeInbox(const std::string &loginId, Timeout timeout) override;

private:
    // Adds the line to the inboxes of the unexpired sessions that the condition `recipients`
    // selects (with `key` as its $4); returns their user names.
    std::vector<std::string> deliverWhere(const char *recipients, const std::optional<std::string> &key,
                                          const std::string &line, Timeout timeout);

    std::shared_ptr<PostgresConnections> connections_;
};

} // namespace service
