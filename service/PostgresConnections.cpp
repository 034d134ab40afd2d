/*
 * Lends database connections to callers of run, one per call, and turns database errors into
 * one-line ServiceErrors. The constructor checks the address and opens the first connection; run
 * takes an idle one or opens another, and puts it back afterwards unless it broke. The idle list
 * can thus grow to the largest number of calls running at once.
 */
#include "service/PostgresConnections.h"

#include "service/ServiceError.h"

#include <libpq-fe.h>
#include <pqxx/pqxx>

#include <cstdio>

namespace service {

namespace {

// libpq's messages run over several lines; the first says what went wrong.
std::string FirstLine(const char *message)
{
    std::string line(message ? message : "");
    line = line.substr(0, line.find('\n'));
    // Callers add their own full stop, so a trailing one would be doubled.
    while (!line.empty() && (line.back() == '.' || line.back() == ' '))
        line.pop_back();
    return line.empty() ? "unknown error" : line;
}

void CheckAddress(const std::string &address)
{
    if (!IsPostgresAddress(address))
        throw ServiceError("The database must be a postgresql:// address.");
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(address.c_str(), &error);
    if (!options) {
        // Copied before PQfreemem releases the buffer that libpq allocated for the message.
        const std::string why = FirstLine(error);
        PQfreemem(error);
        throw ServiceError("The database address cannot be read: " + why + ".");
    }
    bool password = false;
    // The array ends at an entry whose keyword is null. An empty password does not count as one.
    for (const PQconninfoOption *option = options; option->keyword; ++option)
        password = password || (std::string_view(option->keyword) == "password" && option->val && *option->val);
    PQconninfoFree(options);
    if (password)
        throw ServiceError("The database address must not hold a password: put it in a password file "
                           "(PGPASSFILE or ~/.pgpass).");
}

} // namespace

std::string StatementName(const std::string &sql)
{
    char name[24];
    // One letter, 16 hex digits and the terminator take 18 of the 24 bytes. Equal statements get
    // equal names within the process.
    std::snprintf(name, sizeof name, "q%016zx", std::hash<std::string>{}(sql));
    return name;
}

bool IsPostgresAddress(const std::string &address)
{
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

PostgresConnections::PostgresConnections(std::string address, Commits commits)
    : address_(std::move(address)), commits_(commits)
{
    CheckAddress(address_);
    idle_.push_back(connect());
}

PostgresConnections::~PostgresConnections() = default;

std::unique_ptr<pqxx::connection> PostgresConnections::connect() const
{
    try {
        auto connection = std::make_unique<pqxx::connection>(address_);
        // The setting lasts for the session, so once per connection is enough.
        if (commits_ == Commits::WithoutWaitingForDisk)
            pqxx::nontransaction(*connection).exec("SET synchronous_commit TO off");
        return connection;
    } catch (const std::exception &error) {
        throw ServiceError("Cannot connect to the database: " + FirstLine(error.what()) + ".");
    }
}

void PostgresConnections::run(const std::function<void(pqxx::connection &)> &work)
{
    std::unique_ptr<pqxx::connection> connection;
    {
        // The lock is released before connecting or working, so a slow statement does not hold up
        // other callers.
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!connection)
        connection = connect();
    try {
        work(*connection);
    } catch (const pqxx::broken_connection &error) {
        // The connection is not put back here: unwinding destroys it, and a later call opens a new
        // one if none is idle.
        throw ServiceError("The database connection broke: " + FirstLine(error.what()) + ".");
    } catch (const pqxx::sql_error &error) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
        throw ServiceError("A database statement failed: " + FirstLine(error.what()) + ".");
    } catch (...) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
        throw;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

} // namespace service
