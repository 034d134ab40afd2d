// Connections to the PostgreSQL server of a --database address: a small pool, grown on demand
// up to the number of threads that use it at once, each connection used by one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

namespace service {

// True for an address the PostgreSQL store takes: postgresql:// or postgres://.
bool IsPostgresAddress(const std::string &address);

class PostgresConnections {
public:
    // Checks the address and opens the first connection; throws ServiceError with a sentence.
    // A password in the address is refused: command lines are visible to every user of the
    // machine. It belongs in a password file (PGPASSFILE, ~/.pgpass).
    explicit PostgresConnections(std::string address);
    ~PostgresConnections();
    PostgresConnections(const PostgresConnections &) = delete;
    PostgresConnections &operator=(const PostgresConnections &) = delete;

    // Runs `work` on an idle connection. Database failures become ServiceError; a connection
    // that broke is dropped, and the next call opens a new one.
    void run(const std::function<void(pqxx::connection &)> &work);

private:
    std::unique_ptr<pqxx::connection> connect() const;

    std::string address_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

} // namespace service
