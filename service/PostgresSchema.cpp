#include "service/PostgresSchema.h"

#include <pqxx/pqxx>

namespace service {

namespace {

// Taken for the length of the transaction, so that instances starting together make the
// tables one after the other (CREATE ... IF NOT EXISTS alone can still clash).
constexpr long long SchemaLock = 0x51756f7276656c; // arbitrary, this service's own
// Raised with every change of Schema below. A database that has it already is left alone: its
// statements take table locks even when they change nothing (ALTER TABLE, CREATE INDEX), and an
// instance starting beside others under load would hold up their requests, or deadlock with them.
constexpr int SchemaVersion = 1;

// The order of the statements counts: accounts comes before sessions and sessions before
// session_channels, because the foreign keys need the table they refer to. CREATE TABLE IF NOT
// EXISTS leaves an existing table as it is, so a column added to a table here also needs an ALTER
// at the end to reach older databases. The inserted rows are starting values: ON CONFLICT DO
// NOTHING keeps what is stored, so a max_sessions changed from 500 to 800 stays 800 at the next
// start.
const char *const Schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id BIGSERIAL PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  user_name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  disabled BOOLEAN NOT NULL DEFAULT FALSE,
  session_epoch BIGINT NOT NULL DEFAULT 0
);
-- User names are unique and compared without regard to ASCII case, in every locale.
CREATE UNIQUE INDEX IF NOT EXISTS accounts_user_name ON accounts (lower(user_name COLLATE "C"));
CREATE TABLE IF NOT EXISTS settings (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS game_versions (
  folder TEXT PRIMARY KEY,
  version TEXT NOT NULL
);
-- Raised with every change of settings or game versions, in the same transaction.
CREATE TABLE IF NOT EXISTS settings_revision (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  revision BIGINT NOT NULL
);
INSERT INTO settings_revision (id, revision) VALUES (1, 0) ON CONFLICT DO NOTHING;
INSERT INTO settings (name, value) VALUES
  ('online', '1'), ('ad_count', '0'), ('news_count', '0'),
  ('max_sessions', '500'), ('session_timeout', '30')
  ON CONFLICT DO NOTHING;

-- Sessions are found by a hash of their login id: the id itself, which lets its holder act
-- as the player, is never stored. Times are the database server's, the same for every instance.
CREATE TABLE IF NOT EXISTS sessions (
  login_key TEXT PRIMARY KEY,
  opened BIGSERIAL NOT NULL,
  account_id BIGINT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  email TEXT NOT NULL,
  user_name TEXT NOT NULL,
  session_epoch BIGINT NOT NULL,
  last_seen TIMESTAMPTZ NOT NULL,
  chat_allowance DOUBLE PRECISION NOT NULL,
  allowance_at DOUBLE PRECISION NOT NULL, -- seconds since 1970 on the server's clock
  read_up_to BIGINT NOT NULL DEFAULT 0 -- the last chat_log number this session has read
);
CREATE INDEX IF NOT EXISTS sessions_account ON sessions (account_id);
CREATE INDEX IF NOT EXISTS sessions_user_name ON sessions (lower(user_name COLLATE "C"));
-- A membership reads the channel's lines numbered after joined_after, up to left_after once
-- it has been left (the row goes when the session has read that far).
CREATE TABLE IF NOT EXISTS session_channels (
  login_key TEXT NOT NULL REFERENCES sessions (login_key) ON DELETE CASCADE,
  channel TEXT NOT NULL,
  joined_after BIGINT NOT NULL DEFAULT 0,
  left_after BIGINT,
  PRIMARY KEY (login_key, channel)
);
CREATE INDEX IF NOT EXISTS session_channels_channel ON session_channels (channel);
-- The login back-off: failed logins per e-mail address and per client address.
CREATE TABLE IF NOT EXISTS login_failures (
  kind TEXT NOT NULL CHECK (kind IN ('email', 'address')),
  key TEXT NOT NULL,
  failures INTEGER NOT NULL,
  last_failure DOUBLE PRECISION NOT NULL, -- seconds since 1970 on the server's clock
  PRIMARY KEY (kind, key)
);
-- Chat: each line is one row, whatever the number of its readers, numbered in the order sent.
-- The counter's row stays locked until the line is in, so the numbers commit in order: a
-- reader that sees the counter at N sees every line up to N.
CREATE TABLE IF NOT EXISTS chat_counter (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  last BIGINT NOT NULL
);
INSERT INTO chat_counter (id, last) VALUES (1, 0) ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS chat_log (
  number BIGINT PRIMARY KEY,
  audience_kind TEXT NOT NULL CHECK (audience_kind IN ('all', 'channel', 'user', 'session')),
  audience TEXT NOT NULL, -- the channel, the user name in lower case, or the session's login_key
  line TEXT NOT NULL,
  sent TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp()
);
-- A poll reads the lines to everyone once for many sessions; each session's own lines (its
-- channels, whispers, notices) are found by this index without walking past the others.
CREATE INDEX IF NOT EXISTS chat_log_addressed ON chat_log (number) WHERE audience_kind <> 'all';
-- Databases made before the shared chat log kept a copy of each line per session.
DROP TABLE IF EXISTS chat_lines;
ALTER TABLE sessions DROP COLUMN IF EXISTS last_line;
ALTER TABLE sessions ADD COLUMN IF NOT EXISTS read_up_to BIGINT NOT NULL DEFAULT 0;
ALTER TABLE session_channels ADD COLUMN IF NOT EXISTS joined_after BIGINT NOT NULL DEFAULT 0;
ALTER TABLE session_channels ADD COLUMN IF NOT EXISTS left_after BIGINT;
CREATE TABLE IF NOT EXISTS schema_version (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  version INTEGER NOT NULL
);
)sql";

bool SchemaIsCurrent(pqxx::connection &connection)
{
    pqxx::nontransaction query(connection);
    if (query.exec("SELECT to_regclass('schema_version') IS NULL")[0][0].as<bool>())
        return false;
    const pqxx::result version = query.exec("SELECT version FROM schema_version WHERE id = 1");
    return !version.empty() && version[0][0].as<int>() == SchemaVersion;
}

} // namespace

void CreatePostgresSchema(pqxx::connection &connection)
{
    if (SchemaIsCurrent(connection))
        return;
    pqxx::work transaction(connection);
    transaction.exec_params("SELECT pg_advisory_xact_lock($1)", SchemaLock);
    transaction.exec(Schema);
    transaction.exec_params("INSERT INTO schema_version (id, version) VALUES (1, $1) "
                            "ON CONFLICT (id) DO UPDATE SET version = excluded.version",
                            SchemaVersion);
    transaction.commit();
}

} // namespace service
