// The embedded store: the SQLite file of the data folder (see Storage).
#pragma once

#include "service/CommitCount.h"
#include "service/Database.h"
#include "service/Storage.h"

#include <unordered_map>

namespace service {

class SqliteDatabase final : public Database {
public:
    // Opens the database of an initialised data folder (create = true makes it).
    SqliteDatabase(const DataFolder &folder, bool create)
        : storage_(folder, create), commits_(folder.commitCount(), folder.database())
    {
    }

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
    std::optional<Account> readAccount(const char *condition, const Key &key); // under the lock
    template <typename Key>
    std::optional<Account> findOne(const char *condition, const Key &key);
    NamedValues pairs(const char *sql);
    void store(const char *sql, const std::string &key, const std::string &value);

    Storage storage_;
    CommitCount commits_; // added to after every write of this connection, under the lock
    std::int64_t ownWrites_ = 0;
    // The commit count at the last revision check, and the data version read then.
    std::uint64_t commitsSeen_ = 0;
    std::int64_t dataVersion_ = -1;
    // The accounts the session checks read by id, kept while the data version stands. Every
    // request reads the settings revision before it checks a session, and that read is where a
    // commit of the operator's command line (a disabled account, ended sessions) is seen: it
    // drops them, as do this connection's own account changes.
    std::unordered_map<std::int64_t, Account> accountsById_;
};

} // namespace service
