// Where accounts and operator settings are kept: one interface, two stores (the SQLite file of
// the data folder, or a PostgreSQL server that several service instances share). The checks of
// what may be stored live above it (Accounts, ServiceSettings); a store only keeps rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

struct Account {
    std::int64_t id = 0;
    std::string email;
    std::string userName;
    std::string passwordHash;
    bool disabled = false;
    // Raised by the operator to end every session opened before.
    std::int64_t sessionEpoch = 0;
};

// One line of the operator's account list.
struct AccountListing {
    std::string userName;
    std::string email;
    bool disabled = false;
};

using NamedValues = std::vector<std::pair<std::string, std::string>>;

class Database {
public:
    virtual ~Database() = default;

    // E-mail addresses are given and stored in lower case; user names match without regard to
    // ASCII case. `nameOrEmail` is the operator's word for an account: either of the two.
    virtual std::optional<Account> accountByEmail(const std::string &lowerEmail) = 0;
    virtual std::optional<Account> accountById(std::int64_t id) = 0;
    virtual std::optional<Account> accountByNameOrEmail(const std::string &nameOrEmail) = 0;
    // Throws ServiceError with a sentence when the e-mail or the user name is taken.
    virtual void addAccount(const std::string &lowerEmail, const std::string &userName,
                            const std::string &passwordHash) = 0;
    // Disabling also raises the session epoch. False when no such account exists.
    virtual bool setDisabled(const std::string &nameOrEmail, bool disabled) = 0;
    virtual bool raiseSessionEpoch(const std::string &nameOrEmail) = 0;
    // Ordered by user name.
    virtual std::vector<AccountListing> accountList() = 0;

    // Changes whenever the settings may have changed, through any connection or instance.
    virtual std::int64_t settingsRevision() = 0;
    virtual NamedValues settings() = 0;
    virtual NamedValues gameVersions() = 0;
    virtual void storeSetting(const std::string &name, const std::string &value) = 0;
    virtual void storeGameVersion(const std::string &folder, const std::string &version) = 0;
};

} // namespace service
