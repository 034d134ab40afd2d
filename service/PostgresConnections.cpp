#include "service/PostgresConnections.h"

#include "service/ServiceError.h"

#include <libpq-fe.h>
#include <pqxx/pqxx>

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
        const std::string why = FirstLine(error);
        PQfreemem(error);
        throw ServiceError("The database address cannot be read: " + why + ".");
    }
    bool password = false;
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
    idle_.push_back(connect());
    open_ = 1;
}

PostgresConnections::~PostgresConnections() = default;

std::unique_ptr<pqxx::connection> PostgresConnections::connect() const
{
    try {
        auto connection = std::make_unique<pqxx::connection>(address_);
        if (commits_ == Commits::WithoutWaitingForDisk)
            pqxx::nontransaction(*connection).exec("SET synchronous_commit TO off");
        return connection;
    } catch (const std::exception &error) {
        throw ServiceError("Cannot connect to the database: " + FirstLine(error.what()) + ".");
    }
}

std::unique_ptr<pqxx::connection> PostgresConnections::takeIdleOrNew()
{
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        ++open_;
    }
    try {
        return connect();
    } catch (...) {
        giveBack(nullptr);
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
