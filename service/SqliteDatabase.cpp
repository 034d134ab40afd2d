/*
 * Runs the account, settings and game version queries on one SQLite connection and tells callers
 * when settings they hold may be stale. Each public method takes the storage lock once, itself or
 * through a helper; the mutex is not recursive, so readAccount relies on its caller's lock. Writes
 * step the commit count, and settingsRevision asks SQLite for its data version when that count has
 * moved. Accounts read by id stay in memory until that version changes or an account is updated
 * here.
 */
#include "service/SqliteDatabase.h"

namespace service {

template <typename Key>
std::optional<Account> SqliteDatabase::readAccount(const char *condition, const Key &key)
{
    // The condition becomes part of the SQL text, which is also the statement cache's key, so it
    // has to be a fixed string; the searched value goes in as ?1.
    const std::string sql =
        std::string("SELECT id, email, user_name, password_hash, disabled, session_epoch FROM accounts WHERE ")
        + condition;
    auto row = storage_.prepare(sql);
    row.bind(1, key);
    if (!row.step())
        return std::nullopt;
    return Account{row.integer(0), row.text(1), row.text(2), row.text(3), row.integer(4) != 0, row.integer(5)};
}

template <typename Key>
std::optional<Account> SqliteDatabase::findOne(const char *condition, const Key &key)
{
    auto lock = storage_.lock();
    return readAccount(condition, key);
}

std::optional<Account> SqliteDatabase::accountByEmail(const std::string &lowerEmail)
{
    return findOne("email = ?1", std::string_view(lowerEmail));
}

std::optional<Account> SqliteDatabase::accountById(std::int64_t id)
{
    auto lock = storage_.lock();
    if (const auto kept = accountsById_.find(id); kept != accountsById_.end())
        return kept->second;
    auto account = readAccount("id = ?1", id);
    // A missing id is not kept, so an account added later under that id is found without clearing
    // the map.
    if (account)
        accountsById_.emplace(id, *account);
    return account;
}

// user_name compares without regard to case (COLLATE NOCASE); SQLite's lower() is ASCII only.
std::optional<Account> SqliteDatabase::accountByNameOrEmail(const std::string &nameOrEmail)
{
    return findOne("user_name = ?1 OR email = lower(?1)", std::string_view(nameOrEmail));
}

void SqliteDatabase::addAccount(const std::string &lowerEmail, const std::string &userName,
                                const std::string &passwordHash)
{
    auto lock = storage_.lock();
    // The selected value is 1 when the row found has this address and 0 when only its user name
    // matched. Another process may still insert after this check; the UNIQUE columns then make the
    // insert's step throw.
    auto clash = storage_.prepare("SELECT email = ?1 FROM accounts WHERE email = ?1 OR user_name = ?2");
    clash.bind(1, lowerEmail).bind(2, userName);
    if (clash.step())
        throw ServiceError(clash.integer(0) ? "An account with that e-mail address already exists."
                                            : "An account with that user name already exists.");
    {
        auto insert = storage_.prepare("INSERT INTO accounts (email, user_name, password_hash) VALUES (?1, ?2, ?3)");
        insert.bind(1, lowerEmail).bind(2, userName).bind(3, passwordHash);
        insert.step();
    }
    // Counted after the insert has run: a reader that saw the count move earlier could read the
    // old data version, remember the new count and miss the commit.
    commits_.add();
}

bool SqliteDatabase::setDisabled(const std::string &nameOrEmail, bool disabled)
{
    auto lock = storage_.lock();
    {
        // Disabling adds 1 to the epoch and enabling adds 0: from epoch 4, disabling gives 5 and
        // enabling again leaves 5.
        auto update = storage_.prepare(
            "UPDATE accounts SET disabled = ?2, session_epoch = session_epoch + ?2 "
            "WHERE user_name = ?1 OR email = lower(?1)");
        update.bind(1, nameOrEmail).bind(2, std::int64_t(disabled ? 1 : 0));
        update.step();
    }
    commits_.add();
    accountsById_.clear();
    // A matched row counts as changed even when its values stay the same, so false means that no
    // account matched.
    return storage_.changes() > 0;
}

bool SqliteDatabase::raiseSessionEpoch(const std::string &nameOrEmail)
{
    auto lock = storage_.lock();
    {
        auto update = storage_.prepare(
            "UPDATE accounts SET session_epoch = session_epoch + 1 WHERE user_name = ?1 OR email = lower(?1)");
        update.bind(1, nameOrEmail);
        update.step();
    }
    commits_.add();
    accountsById_.clear();
    return storage_.changes() > 0;
}

std::vector<AccountListing> SqliteDatabase::accountList()
{
    std::vector<AccountListing> list;
    auto lock = storage_.lock();
    auto rows = storage_.prepare("SELECT user_name, email, disabled FROM accounts ORDER BY user_name");
    while (rows.step())
        list.push_back({rows.text(0), rows.text(1), rows.integer(2) != 0});
    return list;
}

// data_version changes when another connection (the operator's command line) commits; this
// connection's own writes are counted apart. It takes a read transaction, so it is only read
// when the commit count moved.
std::int64_t SqliteDatabase::settingsRevision()
{
    // Read before the data version: a commit counted in between only costs one more look.
    const std::uint64_t commits = commits_.value();
    auto lock = storage_.lock();
    if (dataVersion_ < 0 || commits != commitsSeen_) {
        const std::int64_t version = storage_.dataVersion();
        if (version != dataVersion_)
            accountsById_.clear();
        dataVersion_ = version;
        commitsSeen_ = commits;
    }
    // Stored values count above the low 32 bits: data version 7 after 2 of them gives 7 + 2 *
    // 4294967296 = 8589934599. Account changes made here leave the revision as it is.
    return dataVersion_ + (ownWrites_ << 32);
}

NamedValues SqliteDatabase::pairs(const char *sql)
{
    NamedValues values;
    auto lock = storage_.lock();
    auto rows = storage_.prepare(sql);
    while (rows.step())
        values.emplace_back(rows.text(0), rows.text(1));
    return values;
}

NamedValues SqliteDatabase::settings()
{
    return pairs("SELECT name, value FROM settings");
}

NamedValues SqliteDatabase::gameVersions()
{
    return pairs("SELECT folder, version FROM game_versions");
}

void SqliteDatabase::store(const char *sql, const std::string &key, const std::string &value)
{
    auto lock = storage_.lock();
    {
        auto statement = storage_.prepare(sql);
        statement.bind(1, key).bind(2, value);
        statement.step();
    }
    // The data version does not move for this connection's own commits, so without this step a
    // stored value would leave the revision unchanged.
    ++ownWrites_;
    commits_.add();
}

void SqliteDatabase::storeSetting(const std::string &name, const std::string &value)
{
    store("INSERT OR REPLACE INTO settings (name, value) VALUES (?1, ?2)", name, value);
}

void SqliteDatabase::storeGameVersion(const std::string &folder, const std::string &version)
{
    store("INSERT OR REPLACE INTO game_versions (folder, version) VALUES (?1, ?2)", folder, version);
}

} // namespace service
