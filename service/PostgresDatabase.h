// Accounts and operator settings in PostgreSQL, shared by every service instance on it.
#pragma once

#include "service/Database.h"
#include "service/PostgresConnections.h"

#include <memory>

namespace service {

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::shared_ptr<PostgresConnections> connections);

    std::optional<Account> accountByEmail(const std::string &lowerEmail) override;
    std::optional<Account> accountById(std::int64_t id) override;
    std::optional<Account> accountByNameOrEmail(const std::string &nameOrEmail) override;
    void addAccount(const std::string &lowerEmail, const std::string &userName,
                    const std::string &passwordHash) override;
    bool setDisabled(const std::string &nameOrEmail, bool disabled) override;
    bool raiseSessionEpoch(const std::string &nameOrEmail) override;
    std::vector<AccountListing> accountList() override;

    std::int64_t settingsRevision() override;
    NamedValues settings() override;
    NamedValues gameVersions() override;
    void storeSetting(const std::string &name, const std::string &value) override;
    void storeGameVersion(const std::string &folder, const std::string &version) override;

private:
    template <typename Key>
    std::optional<Account> findOne(const char *condition, const Key &key);
    NamedValues pairs(const char *sql);
    void store(const char *sql, const std::string &key, const std::string &value);

    std::shared_ptr<PostgresConnections> connections_;
};

} // namespace service
