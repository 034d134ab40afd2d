// The service's SQLite database: accounts, operator settings and game versions.
// One connection per process, guarded by a mutex; every statement is parameterised.
#pragma once

#include "service/DataFolder.h"
#include "service/ServiceError.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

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

    class Statement {
    public:
        Statement(sqlite3 *db, const char *sql);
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
        sqlite3_stmt *stmt_ = nullptr;
    };

    // Hold the lock while preparing and running statements.
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }
    Statement prepare(const char *sql) { return Statement(db_, sql); }
    void exec(const char *sql);
    int changes() const;
    // Changes whenever another connection (the operator's command line) commits.
    std::int64_t dataVersion();

private:
    sqlite3 *db_ = nullptr;
    std::mutex mutex_;
};

} // namespace service
