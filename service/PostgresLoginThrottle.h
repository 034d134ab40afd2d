// The login back-off in PostgreSQL, so that guesses spread over several instances count alike.
// The same limits as LoginThrottle; times are the database server's.
#pragma once

#include "service/LoginThrottle.h"
#include "service/PostgresConnections.h"

#include <memory>

namespace service {

class PostgresLoginThrottle final : public LoginBackOff {
public:
    explicit PostgresLoginThrottle(std::shared_ptr<PostgresConnections> connections)
        : connections_(std::move(connections))
    {
    }

    bool allows(const std::string &email, const std::string &address) override;
    void recordFailure(const std::string &email, const std::string &address) override;
    void recordSuccess(const std::string &email) override;

private:
    std::shared_ptr<PostgresConnections> connections_;
};

} // namespace service
