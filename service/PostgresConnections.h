// Connections to the PostgreSQL server of a --database address: a small pool, grown on demand
// up to the number of threads that use it at once but never past its limit (a thread waits for
// a connection then), each connection used by one thread at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>
#include <pqxx/result>
#include <pqxx/transaction_base>

namespace service {

// True for an address the PostgreSQL store takes: postgresql:// or postgres://.
bool IsPostgresAddress(const std::string &address);

// The name a statement is prepared under on each connection: the same text, the same name.
std::string StatementName(const std::string &sql);

// Runs `sql` with its parameters as a statement prepared once per connection, so that the
// database server parses and plans it once rather than on every request.
template <typename... Parameters>
pqxx::result ExecPrepared(pqxx::transaction_base &transaction, const std::string &sql, Parameters &&...parameters)
{
    const std::string name = StatementName(sql);
    transaction.conn().prepare(name, sql); // registers it once; the same text again changes nothing
    return transaction.exec_prepared(name, std::forward<Parameters>(parameters)...);
}

class PostgresConnections {
public:
    // Whether a commit waits until the server has its changes on disk. Sessions and chat are
    // short-lived: after a crash of the database server a keep-alive or a chat line lost from its
    // last moment costs nothing, while waiting for the disk on every keep-alive holds up the
    // players. Accounts, settings and the login back-off are kept durably.
    enum class Commits { Durable, WithoutWaitingForDisk };

    // The database server takes a limited number of connections from all instances together.
    static constexpr std::size_t DefaultLimit = 8;

    // Checks the address and opens the first connection; throws ServiceError with a sentence.
    // A password in the address is refused: command lines are visible to every user of the
    // machine. It belongs in a password file (PGPASSFILE, ~/.pgpass).
    explicit PostgresConnections(std::string address, Commits commits = Commits::Durable,
                                 std::size_t limit = DefaultLimit);
    ~PostgresConnections();
    PostgresConnections(const PostgresConnections &) = delete;
    PostgresConnections &operator=(const PostgresConnections &) = delete;

    // Runs `work` on an idle connection. Database failures become ServiceError; a connection
    // that broke is dropped, and the next call opens a new one.
    void run(const std::function<void(pqxx::connection &)> &work);
    // The same for work that is one statement or one transaction. Statements that change many
    // rows at once can lock them in another order than a statement beside them; the database
    // server then rolls one of them back whole, and here it runs again.
    void runAtomic(const std::function<void(pqxx::connection &)> &work);

private:
    std::unique_ptr<pqxx::connection> connect() const;
    std::unique_ptr<pqxx::connection> takeIdleOrNew();
    void giveBack(std::unique_ptr<pqxx::connection> connection);

    std::string address_;
    Commits commits_;
    std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::size_t open_ = 0; // idle and in use
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

} // namespace service
