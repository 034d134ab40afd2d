// Connections to the PostgreSQL server of a --database address: a small pool, grown on demand
// up to the number of threads that use it at once but never past its limit (a thread waits for
// a connection then), each connection used by one thread at a time.
//
// When the database server goes away (a restart, a crash) the pool recovers by itself: idle
// connections the server has ended are dropped before they are used, and after a connection
// attempt failed the server counts as unreachable for a short wait (50 ms, doubling up to 1 s),
// during which requests fail at once instead of each trying again. So while the server is down
// every request gets an error reply without delay, and once it is back the instances use it
// again within about a second, with no help from the operator.
#pragma once

#include <chrono>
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
    // The longest a connection attempt waits for the server (libpq's connect_timeout), unless the
    // address sets its own.
    static constexpr int ConnectTimeoutSeconds = 3;
    static constexpr std::chrono::milliseconds FirstRetryWait{50};
    static constexpr std::chrono::milliseconds LongestRetryWait{1000};

    // Checks the address and opens the first connection; throws ServiceError with a sentence.
    // A password in the address is refused: command lines are visible to every user of the
    // machine. It belongs in a password file (PGPASSFILE, ~/.pgpass).
    explicit PostgresConnections(std::string address, Commits commits = Commits::Durable,
                                 std::size_t limit = DefaultLimit);
    ~PostgresConnections();
    PostgresConnections(const PostgresConnections &) = delete;
    PostgresConnections &operator=(const PostgresConnections &) = delete;

    // Runs `work` on an idle connection. Database failures become ServiceError; a connection
    // that broke is dropped, and the next call opens a new one. While the server is unreachable
    // this throws ServiceError at once.
    void run(const std::function<void(pqxx::connection &)> &work);
    // The same for work that is one statement or one transaction. Statements that change many
    // rows at once can lock them in another order than a statement beside them; the database
    // server then rolls one of them back whole, and here it runs again.
    void runAtomic(const std::function<void(pqxx::connection &)> &work);

private:
    using Clock = std::chrono::steady_clock;

    std::unique_ptr<pqxx::connection> connect() const;
    std::unique_ptr<pqxx::connection> takeIdleOrNew();
    // A new connection, unless the server failed the last attempt less than the retry wait ago.
    std::unique_ptr<pqxx::connection> connectUnlessWaiting();
    void giveBack(std::unique_ptr<pqxx::connection> connection);

    std::string address_;
    Commits commits_;
    std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::size_t open_ = 0; // idle and in use
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    Clock::time_point retryAt_{};           // no connection attempt before then
    std::chrono::milliseconds retryWait_{}; // zero while the server answers
};

} // namespace service
