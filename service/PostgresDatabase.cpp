#include "service/PostgresDatabase.h"

#include "service/Accounts.h"
#include "service/PostgresSchema.h"

#include <pqxx/pqxx>

namespace service {

namespace {

// An operator's name for an account: its user name in any ASCII case, or its e-mail.
// $1 is that name in ASCII lower case, the form both compare in.
const char *const NamedAccount = "lower(user_name COLLATE \"C\") = $1 OR email = $1";

} // namespace

PostgresDatabase::PostgresDatabase(std::shared_ptr<PostgresConnections> connections)
    : connections_(std::move(connections))
{
    // Made once per database; a first start under load may still meet a deadlock and goes again.
    connections_->runAtomic([](pqxx::connection &connection) { CreatePostgresSchema(connection); });
}

// The condition becomes part of the SQL text and only the key is bound, so the condition must be
// fixed program text that uses $1. The columns selected must stay in the order in which Account is
// filled below.
template <typename Key>
std::optional<Account> PostgresDatabase::findOne(const char *condition, const Key &key)
{
    const std::string sql =
        std::string("SELECT id, email, user_name, password_hash, disabled, session_epoch FROM accounts WHERE ")
        + condition;
    std::optional<Account> account;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result rows = ExecPrepared(transaction, sql, key);
        if (rows.empty())
            return;
        const auto row = rows[0];
        account = Account{row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
                          row[3].as<std::string>(), row[4].as<bool>(), row[5].as<std::int64_t>()};
    });
    return account;
}

std::optional<Account> PostgresDatabase::accountByEmail(const std::string &lowerEmail)
{
    return findOne("email = $1", lowerEmail);
}

std::optional<Account> PostgresDatabase::accountById(std::int64_t id)
{
    return findOne("id = $1", id);
}

std::optional<Account> PostgresDatabase::accountByNameOrEmail(const std::string &nameOrEmail)
{
    return findOne(NamedAccount, LowerCaseEmail(nameOrEmail));
}

void PostgresDatabase::addAccount(const std::string &lowerEmail, const std::string &userName,
                                  const std::string &passwordHash)
{
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        // The selected value tells which rule was hit: true for a row with this e-mail, false for
        // one that shares only the user name. With Anna stored, adding ANNA under a new e-mail
        // finds a row holding false.
        const pqxx::result clash = ExecPrepared(transaction,
            "SELECT email = $1 FROM accounts WHERE email = $1 OR lower(user_name COLLATE \"C\") = $2",
            lowerEmail, LowerCaseEmail(userName));
        if (!clash.empty())
            throw ServiceError(clash[0][0].as<bool>() ? "An account with that e-mail address already exists."
                                                      : "An account with that user name already exists.");
        // The check above gives the exact message, but the unique indexes decide: two connections
        // can both see no clash, and then the later insert fails here.
        try {
            ExecPrepared(transaction, "INSERT INTO accounts (email, user_name, password_hash) VALUES ($1, $2, $3)",
                         lowerEmail, userName, passwordHash);
            transaction.commit();
        } catch (const pqxx::unique_violation &) {
            // Added through another connection since the check above.
            throw ServiceError("That entry already exists.");
        }
    });
}

// Disabling adds 1 to the epoch and enabling adds 0. A session opened at epoch 4 stops being valid
// when disabling makes it 5, and enabling the account again leaves 5, so the old session does not
// come back to life.
bool PostgresDatabase::setDisabled(const std::string &nameOrEmail, bool disabled)
{
    bool changed = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const pqxx::result result = ExecPrepared(transaction,
            std::string("UPDATE accounts SET disabled = $2, session_epoch = session_epoch + $3 WHERE ") + NamedAccount,
            LowerCaseEmail(nameOrEmail), disabled, disabled ? 1 : 0);
        transaction.commit();
        // Counts the rows matched, not values that differ: disabling an account that is already
        // disabled still gives true, and false means that no account has this name.
        changed = result.affected_rows() > 0;
    });
    return changed;
}

// Invalidates the account's open sessions without touching their rows: they hold the epoch of
// their login, which PostgresSessions::find compares with this one. New logins copy the raised
// number and work.
bool PostgresDatabase::raiseSessionEpoch(const std::string &nameOrEmail)
{
    bool changed = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const pqxx::result result = ExecPrepared(transaction,
            std::string("UPDATE accounts SET session_epoch = session_epoch + 1 WHERE ") + NamedAccount,
            LowerCaseEmail(nameOrEmail));
        transaction.commit();
        changed = result.affected_rows() > 0;
    });
    return changed;
}

std::vector<AccountListing> PostgresDatabase::accountList()
{
    std::vector<AccountListing> list;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        for (const auto &row : transaction.exec(
                 "SELECT user_name, email, disabled FROM accounts ORDER BY lower(user_name COLLATE \"C\")"))
            list.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<bool>()});
    });
    return list;
}

std::int64_t PostgresDatabase::settingsRevision()
{
    std::int64_t revision = 0;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        // The row with id 1 is inserted by the schema script, so rows[0] relies on the constructor
        // having run it.
        const pqxx::result rows = ExecPrepared(transaction, "SELECT revision FROM settings_revision WHERE id = 1");
        revision = rows[0][0].as<std::int64_t>();
    });
    return revision;
}

NamedValues PostgresDatabase::pairs(const char *sql)
{
    NamedValues values;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        for (const auto &row : transaction.exec(sql))
            values.emplace_back(row[0].as<std::string>(), row[1].as<std::string>());
    });
    return values;
}

NamedValues PostgresDatabase::settings()
{
    return pairs("SELECT name, value FROM settings");
}

NamedValues PostgresDatabase::gameVersions()
{
    return pairs("SELECT folder, version FROM game_versions");
}

// The value and the revision commit together, so a reader that sees the new revision also sees the
// new value. Storing an unchanged value raises the revision as well. The SQL must take the key as
// $1 and the value as $2.
void PostgresDatabase::store(const char *sql, const std::string &key, const std::string &value)
{
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        ExecPrepared(transaction, sql, key, value);
        transaction.exec("UPDATE settings_revision SET revision = revision + 1 WHERE id = 1");
        transaction.commit();
    });
}

void PostgresDatabase::storeSetting(const std::string &name, const std::string &value)
{
    store("INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET value = $2", name,
          value);
}

void PostgresDatabase::storeGameVersion(const std::string &folder, const std::string &version)
{
    store("INSERT INTO game_versions (folder, version) VALUES ($1, $2) "
          "ON CONFLICT (folder) DO UPDATE SET version = $2",
          folder, version);
}

} // namespace service
