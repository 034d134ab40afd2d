/*
 * Opens the SQLite file with private permissions, keeps compiled statements by their SQL text and
 * turns SQLite's failures into ServiceError. A caller takes the lock, prepares a statement, binds
 * from index 1, steps, and reads columns from index 0; the Statement's destructor gives it back to
 * the cache. Apart from lock(), nothing here locks the mutex, so the caller must hold it until its
 * statements are gone.
 */
#include "service/Storage.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace service {

namespace {

// Run only with create. IF NOT EXISTS and OR IGNORE let it run again on an existing database
// without resetting rows or changed settings. WAL mode is stored in the file, so later opens need
// not set it.
const char *const Schema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  disabled INTEGER NOT NULL DEFAULT 0,
  session_epoch INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS settings (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS game_versions (
  folder TEXT PRIMARY KEY,
  version TEXT NOT NULL
);
INSERT OR IGNORE INTO settings (name, value) VALUES
  ('online', '1'), ('ad_count', '0'), ('news_count', '0'),
  ('max_sessions', '500'), ('session_timeout', '30');
)sql";

// The database holds the password hashes: readable by its owner only, whatever the umask.
// SQLite gives its -wal and -shm files the database file's mode; the commit count (-commits)
// is made 0600.
void KeepPrivate(const std::filesystem::path &database, bool create)
{
    const int fd = ::open(database.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return; // opening the database reports why
    struct stat info {};
    // Mode 0644 has 044 set for group and others and becomes 0600; a file that is already private
    // is left alone.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(fd, info.st_mode & 0700);
    ::close(fd);
    for (const char *suffix : {"-wal", "-shm", "-commits"}) {
        const std::filesystem::path companion = database.string() + suffix;
        if (::stat(companion.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            ::chmod(companion.c_str(), info.st_mode & 0700);
    }
}

[[noreturn]] void Fail(sqlite3 *db, const std::string &what)
{
    throw ServiceError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory") + ".");
}

} // namespace

Storage::Storage(const DataFolder &folder, bool create)
{
    const std::string path = folder.database().string();
    if (!create && !std::filesystem::exists(folder.database()))
        throw ServiceError("There is no Quorvel data folder at " + folder.root.string()
                           + ": run 'quorvel-service init " + folder.root.string() + "' first.");
    // This comes before SQLite opens the file, so the companions it makes take the narrowed mode.
    // Closing another descriptor of the file later would also drop the POSIX locks SQLite holds in
    // this process.
    KeepPrivate(folder.database(), create);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // The message is copied before the close, which frees the handle it is read from. The
        // handle can be set even though the open failed.
        const std::string message = "Cannot open the database " + path + ": "
                                    + (db_ ? sqlite3_errmsg(db_) : "out of memory") + ".";
        sqlite3_close(db_);
        throw ServiceError(message);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (create)
        exec(Schema);
    // Both settings belong to the connection, not to the file, so each open repeats them.
    exec("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
}

Storage::~Storage()
{
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is left, and the
    // connection would stay open.
    for (auto &[sql, cached] : statements_)
        sqlite3_finalize(cached.stmt);
    sqlite3_close(db_);
}

sqlite3_stmt *Storage::compile(const std::string &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()) + 1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
        != SQLITE_OK)
        Fail(db_, "Cannot prepare a database statement");
    return stmt;
}

Storage::Statement Storage::prepare(const std::string &sql)
{
    // References into an unordered_map survive rehashing, so a Statement can keep a pointer to
    // inUse while other SQL is added. If compile throws, the entry stays without a statement and
    // the next call compiles again.
    Cached &cached = statements_[sql];
    if (!cached.stmt)
        cached.stmt = compile(sql);
    if (cached.inUse)
        return Statement(db_, compile(sql), nullptr);
    cached.inUse = true;
    return Statement(db_, cached.stmt, &cached.inUse);
}

void Storage::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = std::string("Database statement failed: ") + (error ? error : "unknown error") + ".";
        sqlite3_free(error);
        throw ServiceError(message);
    }
}

int Storage::changes() const
{
    return sqlite3_changes(db_);
}

std::int64_t Storage::dataVersion()
{
    Statement statement = prepare("PRAGMA data_version");
    return statement.step() ? statement.integer(0) : 0;
}

Storage::Statement::Statement(sqlite3 *db, sqlite3_stmt *stmt, bool *inUse) : db_(db), stmt_(stmt), inUse_(inUse)
{
}

Storage::Statement::~Statement()
{
    if (!inUse_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // The reset ends the statement's hold on its read transaction but keeps its bindings, so those
    // are cleared separately and no value carries over to the next user.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

Storage::Statement &Storage::Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the step.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(db_, "Cannot bind a database value");
    return *this;
}

Storage::Statement &Storage::Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        Fail(db_, "Cannot bind a database value");
    return *this;
}

bool Storage::Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if (rc == SQLITE_CONSTRAINT)
        throw ServiceError("That entry already exists.");
    Fail(db_, "Database statement failed");
}

std::string Storage::Statement::text(int column) const
{
    // The text is fetched before its byte count, since fetching may convert the value. It is
    // copied because the pointer ends with the next step or reset; NULL becomes an empty string.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::int64_t Storage::Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

} // namespace service
