// The service's SQLite database: accounts, operator settings and game versions.
// One connection per process, guarded by a mutex; every statement is parameterised.
#pragma once

#include "service/DataFolder.h"
#include "service/ServiceError.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace service {

class Storage {
public:
    // Opens the database of an initialised data folder (create = true makes it).
    Storage(const DataFolder &folder, bool create);
    ~Storage();
    Storage(const Storage &) = delete;
    Storage &operator=(const Storage &) = delete;

    // A statement of the cache, given back (reset) when done; or, while the cached one is in use
    // by an enclosing statement, one of its own.
    class Statement {
    public:
        Statement(sqlite3 *db, sqlite3_stmt *stmt, bool *inUse);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        Statement &bind(int index, std::string_view text);
        Statement &bind(int index, std::int64_t value);
        // Runs one step; true while a row is available.
        bool step();
        std::string text(int column) const;
        std::int64_t integer(int column) const;

    private:
        sqlite3 *db_;
        sqlite3_stmt *stmt_;
        bool *inUse_; // the cache's flag, or nullptr for a statement of its own
    };

    // Hold the lock while preparing and running statements.
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }
    // Every request runs the same few statements: each is compiled once and kept.
    Statement prepare(const std::string &sql);
    void exec(const char *sql);
    int changes() const;
    // Changes whenever another connection (the operator's command line) commits.
    std::int64_t dataVersion();

private:
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };

    sqlite3_stmt *compile(const std::string &sql);

    sqlite3 *db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, Cached> statements_;
};

} // namespace service
