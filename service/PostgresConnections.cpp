#include "service/PostgresConnections.h"

#include "service/ServiceError.h"

#include <libpq-fe.h>
#include <pqxx/pqxx>

#include <poll.h>

#include <algorithm>
#include <cstdio>

namespace service {

namespace {

constexpr int DeadlockAttempts = 3;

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

// The address with a bounded connection attempt: without one, libpq waits for a server that
// does not answer for as long as the operating system lets it.
std::string WithConnectTimeout(const std::string &address)
{
    if (address.find("connect_timeout=") != std::string::npos)
        return address;
    const char separator = address.find('?') == std::string::npos ? '?' : '&';
    return address + separator + "connect_timeout=" + std::to_string(PostgresConnections::ConnectTimeoutSeconds);
}

// An idle connection has nothing to read unless the server ended it (a restart or shutdown
// sends a last message and closes): then it would fail the request that takes it.
bool EndedByServer(const pqxx::connection &connection)
{
    pollfd socket{connection.sock(), POLLIN, 0};
    return socket.fd < 0 || ::poll(&socket, 1, 0) != 0;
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

PostgresConnections::PostgresConnections(std::string address, Commits commits, std::size_t limit)
    : address_(std::move(address)), commits_(commits), limit_(std::max<std::size_t>(1, limit))
{
    CheckAddress(address_);
    address_ = WithConnectTimeout(address_);
    idle_.push_back(connect());
    open_ = 1;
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

std::unique_ptr<pqxx::connection> PostgresConnections::takeIdleOrNew()
{
    std::vector<std::unique_ptr<pqxx::connection>> ended; // closed outside the lock
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
        while (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            if (!EndedByServer(*connection))
                return connection;
            ended.push_back(std::move(connection));
            --open_;
        }
        ++open_;
    }
    returned_.notify_all(); // the places of ended connections are free
    try {
        return connectUnlessWaiting();
    } catch (...) {
        giveBack(nullptr);
        throw;
    }
}

std::unique_ptr<pqxx::connection> PostgresConnections::connectUnlessWaiting()
{
    {
        std::lock_guard lock(mutex_);
        if (Clock::now() < retryAt_)
            throw ServiceError("The database cannot be reached at the moment.");
    }
    try {
        auto connection = connect();
        std::lock_guard lock(mutex_);
        retryWait_ = {};
        return connection;
    } catch (const ServiceError &) {
        std::lock_guard lock(mutex_);
        retryWait_ = std::clamp(2 * retryWait_, FirstRetryWait, LongestRetryWait);
        retryAt_ = Clock::now() + retryWait_;
        throw;
    }
}

// A connection that broke comes back as nothing: its place is free for a new one.
void PostgresConnections::giveBack(std::unique_ptr<pqxx::connection> connection)
{
    {
        std::lock_guard lock(mutex_);
        if (connection)
            idle_.push_back(std::move(connection));
        else
            --open_;
    }
    returned_.notify_one();
}

void PostgresConnections::run(const std::function<void(pqxx::connection &)> &work)
{
    std::unique_ptr<pqxx::connection> connection = takeIdleOrNew();
    try {
        work(*connection);
    } catch (const pqxx::broken_connection &error) {
        giveBack(nullptr);
        throw ServiceError("The database connection broke: " + FirstLine(error.what()) + ".");
    } catch (const pqxx::failure &error) { // a statement refused or rolled back
        giveBack(std::move(connection));
        throw ServiceError("A database statement failed: " + FirstLine(error.what()) + ".");
    } catch (...) {
        giveBack(std::move(connection));
        throw;
    }
    giveBack(std::move(connection));
}

void PostgresConnections::runAtomic(const std::function<void(pqxx::connection &)> &work)
{
    run([&](pqxx::connection &connection) {
        for (int attempt = 1;; ++attempt) {
            try {
                return work(connection);
            } catch (const pqxx::deadlock_detected &) {
                if (attempt == DeadlockAttempts)
                    throw;
            }
        }
    });
}

} // namespace service
