#include "service/PostgresSessions.h"

#include "service/Accounts.h"
#include "service/ServiceError.h"

#include <pqxx/pqxx>
#include <sodium.h>

#include <algorithm>
#include <map>

namespace service {

namespace {

// Serialises logins across instances, so that the session limits hold exactly.
constexpr long long OpenLock = 0x51756f7276656d; // arbitrary, this service's own

// How a session is found: a hash of its login id (the id itself is never stored).
std::string KeyOf(const std::string &loginId)
{
    if (sodium_init() < 0)
        throw ServiceError("The hashing library could not start.");
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(loginId.data()), loginId.size(),
                       nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

double Seconds(std::chrono::seconds timeout)
{
    return double(timeout.count());
}

// Whether the session row `sessions` has sent a keep-alive within $T seconds.
std::string Alive(const char *parameter)
{
    return std::string("sessions.last_seen >= clock_timestamp() - ") + parameter + "::float8 * interval '1 second'";
}

} // namespace

std::optional<std::string> PostgresSessions::open(const Account &account, const SessionLimits &limits)
{
    const std::string loginId = NewLoginId();
    bool opened = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        transaction.exec_params("SELECT pg_advisory_xact_lock($1)", OpenLock);
        transaction.exec_params("DELETE FROM sessions WHERE NOT (" + Alive("$1") + ")", Seconds(limits.timeout));
        // One account cannot hold every slot: its own oldest sessions make room for its new one.
        const long long keep = limits.perAccount > 0 ? (long long)limits.perAccount - 1 : 0;
        transaction.exec_params("DELETE FROM sessions WHERE login_key IN (SELECT login_key FROM sessions "
                                "WHERE account_id = $1 ORDER BY opened DESC OFFSET $2)",
                                account.id, keep);
        const auto open = transaction.exec("SELECT count(*) FROM sessions")[0][0].as<long long>();
        if (open < (long long)limits.total) {
            transaction.exec_params(
                "INSERT INTO sessions (login_key, account_id, email, user_name, session_epoch, last_seen, "
                "chat_allowance, allowance_at) VALUES ($1, $2, $3, $4, $5, clock_timestamp(), $6, "
                "extract(epoch FROM clock_timestamp()))",
                KeyOf(loginId), account.id, account.email, account.userName, account.sessionEpoch, ChatBurstLines);
            opened = true;
        }
        transaction.commit(); // the ended sessions stay ended even when the login is refused
    });
    return opened ? std::optional<std::string>(loginId) : std::nullopt;
}

std::optional<SessionView> PostgresSessions::find(const std::string &loginId, Timeout timeout)
{
    std::optional<SessionView> view;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result rows = transaction.exec_params(
            "WITH expired AS (DELETE FROM sessions WHERE login_key = $1 AND NOT (" + Alive("$2")
                + ")) SELECT account_id, email, user_name, session_epoch FROM sessions WHERE login_key = $1 AND "
                + Alive("$2"),
            KeyOf(loginId), Seconds(timeout));
        if (!rows.empty())
            view = SessionView{rows[0][0].as<std::int64_t>(), rows[0][1].as<std::string>(),
                               rows[0][2].as<std::string>(), rows[0][3].as<std::int64_t>()};
    });
    return view;
}

bool PostgresSessions::close(const std::string &loginId)
{
    bool closed = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        closed = transaction.exec_params("DELETE FROM sessions WHERE login_key = $1", KeyOf(loginId)).affected_rows() > 0;
    });
    return closed;
}

bool PostgresSessions::refresh(const std::string &loginId, Timeout timeout)
{
    bool refreshed = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        refreshed = transaction
                        .exec_params("UPDATE sessions SET last_seen = clock_timestamp() WHERE login_key = $1 AND "
                                         + Alive("$2"),
                                     KeyOf(loginId), Seconds(timeout))
                        .affected_rows()
                    > 0;
    });
    return refreshed;
}

bool PostgresSessions::takeChatAllowance(const std::string &loginId, Timeout timeout)
{
    bool granted = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const std::string key = KeyOf(loginId);
        const pqxx::result rows = transaction.exec_params(
            "SELECT chat_allowance, allowance_at, extract(epoch FROM clock_timestamp())::float8 FROM sessions "
            "WHERE login_key = $1 AND " + Alive("$2") + " FOR UPDATE",
            key, Seconds(timeout));
        if (rows.empty())
            return;
        const double now = rows[0][2].as<double>();
        const ChatAllowance taken = TakeChatLine(rows[0][0].as<double>(), now - rows[0][1].as<double>());
        transaction.exec_params("UPDATE sessions SET chat_allowance = $2, allowance_at = $3 WHERE login_key = $1",
                                key, taken.lines, now);
        transaction.commit();
        granted = taken.granted;
    });
    return granted;
}

bool PostgresSessions::isMember(const std::string &loginId, const std::string &channel, Timeout timeout)
{
    bool member = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        member = !transaction
                      .exec_params("SELECT 1 FROM session_channels JOIN sessions USING (login_key) "
                                   "WHERE login_key = $1 AND channel = $2 AND " + Alive("$3"),
                                   KeyOf(loginId), channel, Seconds(timeout))
                      .empty();
    });
    return member;
}

SessionStore::JoinResult PostgresSessions::join(const std::string &loginId, const std::string &channel,
                                                Timeout timeout)
{
    JoinResult result = JoinResult::NoSession;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const std::string key = KeyOf(loginId);
        // The session's row lock keeps two joins at once within the limit.
        if (transaction.exec_params("SELECT 1 FROM sessions WHERE login_key = $1 AND " + Alive("$2") + " FOR UPDATE",
                                    key, Seconds(timeout))
                .empty())
            return;
        const auto joined =
            transaction.exec_params("SELECT count(*) FROM session_channels WHERE login_key = $1", key)[0][0]
                .as<long long>();
        if (joined >= (long long)ChannelLimit) {
            result = JoinResult::TooManyChannels;
            return;
        }
        transaction.exec_params(
            "INSERT INTO session_channels (login_key, channel) VALUES ($1, $2) ON CONFLICT DO NOTHING", key, channel);
        transaction.commit();
        result = JoinResult::Joined;
    });
    return result;
}

bool PostgresSessions::leave(const std::string &loginId, const std::string &channel, Timeout timeout)
{
    bool left = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        left = transaction
                   .exec_params("DELETE FROM session_channels WHERE login_key = $1 AND channel = $2 AND EXISTS "
                                "(SELECT 1 FROM sessions WHERE login_key = $1 AND " + Alive("$3") + ")",
                                KeyOf(loginId), channel, Seconds(timeout))
                   .affected_rows()
               > 0;
    });
    return left;
}

std::vector<std::string> PostgresSessions::deliverWhere(const char *recipients, const std::optional<std::string> &key,
                                                        const std::string &line, Timeout timeout)
{
    // The recipients' rows are locked in one order (ORDER BY ... FOR UPDATE), so that two
    // deliveries at once wait for each other instead of deadlocking. Each line takes the next
    // number of its session; lines more than InboxLimit behind it give way.
    const std::string sql =
        "WITH recipients AS (SELECT login_key FROM sessions WHERE (" + std::string(recipients) + ") AND "
        + Alive("$2") + " ORDER BY login_key FOR UPDATE), "
        "numbered AS (UPDATE sessions SET last_line = sessions.last_line + 1 FROM recipients "
        "  WHERE sessions.login_key = recipients.login_key RETURNING sessions.login_key, sessions.last_line, "
        "  sessions.user_name), "
        "added AS (INSERT INTO chat_lines (login_key, number, line) SELECT login_key, last_line, $1::text FROM numbered), "
        "trimmed AS (DELETE FROM chat_lines USING numbered WHERE chat_lines.login_key = numbered.login_key "
        "  AND chat_lines.number <= numbered.last_line - $3) "
        "SELECT user_name FROM numbered";
    std::vector<std::string> names;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const auto limit = (long long)InboxLimit;
        const pqxx::result rows = key ? transaction.exec_params(sql, line, Seconds(timeout), limit, *key)
                                      : transaction.exec_params(sql, line, Seconds(timeout), limit);
        for (const auto &row : rows)
            names.push_back(row[0].as<std::string>());
        transaction.commit();
    });
    return names;
}

void PostgresSessions::deliver(const std::string &loginId, const std::string &line, Timeout timeout)
{
    deliverWhere("sessions.login_key = $4", KeyOf(loginId), line, timeout);
}

void PostgresSessions::deliverToAll(const std::string &line, Timeout timeout)
{
    deliverWhere("TRUE", std::nullopt, line, timeout);
}

void PostgresSessions::deliverToChannel(const std::string &channel, const std::string &line, Timeout timeout)
{
    deliverWhere("sessions.login_key IN (SELECT login_key FROM session_channels WHERE channel = $4)", channel, line,
                 timeout);
}

std::string PostgresSessions::deliverToUser(const std::string &userName, const std::string &line, Timeout timeout)
{
    // User names are ASCII: compared in ASCII lower case, whatever the database's locale.
    const auto names = deliverWhere("lower(sessions.user_name COLLATE \"C\") = $4", LowerCaseEmail(userName), line,
                                    timeout);
    return names.empty() ? std::string() : names.back();
}

std::string PostgresSessions::takeInbox(const std::string &loginId, Timeout timeout)
{
    std::map<long long, std::string> numbered;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result rows = transaction.exec_params(
            "DELETE FROM chat_lines WHERE login_key = $1 AND EXISTS (SELECT 1 FROM sessions WHERE login_key = $1 AND "
                + Alive("$2") + ") RETURNING number, line",
            KeyOf(loginId), Seconds(timeout));
        for (const auto &row : rows)
            numbered.emplace(row[0].as<long long>(), row[1].as<std::string>());
    });
    std::string text;
    for (const auto &[number, line] : numbered)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace service
