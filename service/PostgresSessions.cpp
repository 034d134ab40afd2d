#include "service/PostgresSessions.h"

#include "chat/NumberedChatLines.h"
#include "service/Accounts.h"
#include "service/ServiceError.h"

#include <pqxx/pqxx>
#include <sodium.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

namespace service {

namespace {

// Serialises logins across instances, so that the session limits hold exactly.
constexpr long long OpenLock = 0x51756f7276656d; // arbitrary, this service's own

// How a session is found: a hash of its login id (the id itself is never stored).
std::string KeyOf(const std::string &loginId)
{
    // Can be called every time: sodium_init returns 0 at first, 1 when the library is already set
    // up, and a negative number only on failure.
    if (sodium_init() < 0)
        throw ServiceError("The hashing library could not start.");
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(loginId.data()), loginId.size(),
                       nullptr, 0);
    // Two hex digits per byte and the closing zero: a hash of 32 bytes needs 65 characters. The
    // same id always gives the same key, as no hash key or salt goes in.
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
    // The parameter is the placeholder's text, such as "$2", and must be the position at which the
    // caller binds the timeout. The statement must also have the table sessions in scope under
    // that name. With a timeout of 30, a session last seen at 12:00:00 is alive up to and
    // including 12:00:30.
    return std::string("sessions.last_seen >= clock_timestamp() - ") + parameter + "::float8 * interval '1 second'";
}

// The sessions of a call as the rows of `asked` (login_key), from an array text: the keys are
// hexadecimal and need no quoting. Each once, sorted, so that statements beside each other
// tend to lock the rows they change in the same order.
const char *const Asked = "unnest($1::text[]) AS asked(login_key)";

std::string KeyArray(const std::vector<std::string> &loginIds)
{
    std::vector<std::string> keys;
    for (const std::string &loginId : loginIds)
        keys.push_back(KeyOf(loginId));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::string array = "{";
    for (const std::string &key : keys)
        array += (array.size() > 1 ? "," : "") + key;
    return array + "}";
}

struct NumberedLine {
    long long number;
    std::string_view text;
    bool operator<(const NumberedLine &other) const { return number < other.number; }
};

// The newest InboxLimit of a session's lines, oldest first, joined by line feeds (numbered for a
// launcher that acknowledges): the lines to everyone after `readFrom` (`toAll` in order) and
// the session's own.
std::string InboxText(const std::vector<NumberedLine> &toAll, long long readFrom, std::vector<NumberedLine> own,
                      bool numbered)
{
    const auto after = std::upper_bound(toAll.begin(), toAll.end(), NumberedLine{readFrom, {}});
    own.insert(own.end(), after, toAll.end());
    std::sort(own.begin(), own.end());
    std::string text;
    const std::size_t skip = own.size() > InboxLimit ? own.size() - InboxLimit : 0;
    for (std::size_t i = skip; i < own.size(); ++i) {
        if (numbered) {
            AppendNumberedLine(text, own[i].number, own[i].text);
            continue;
        }
        if (i > skip)
            text += '\n';
        text += own[i].text;
    }
    return text;
}

// The sessions of a poll batch as the rows of `asked` (login_key, shown_up_to) from two array
// texts: each session once, sorted like KeyArray, with what the first request naming it
// acknowledged (NULL for none).
const char *const AskedToRead = "unnest($1::text[], $4::bigint[]) AS asked(login_key, shown_up_to)";

struct ReadArrays {
    std::string keys, shown;
};

ReadArrays ReadArraysOf(const std::map<std::string, std::optional<std::int64_t>> &shownByKey)
{
    ReadArrays arrays{"{", "{"};
    for (const auto &[key, shown] : shownByKey) {
        const bool first = arrays.keys.size() == 1;
        arrays.keys += (first ? "" : ",") + key;
        arrays.shown += (first ? "" : ",") + (shown ? std::to_string(*shown) : std::string("NULL"));
    }
    arrays.keys += "}";
    arrays.shown += "}";
    return arrays;
}

} // namespace

// Makes room before it counts: expired sessions go first, then the account's surplus ones, and
// only then is the total compared with the limit. An empty result means that the service is full;
// otherwise the caller gets the login id itself, which cannot be recovered from the table later.
std::optional<std::string> PostgresSessions::open(const Account &account, const SessionLimits &limits)
{
    const std::string loginId = NewLoginId();
    bool opened = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        // Held until the commit. Without it two logins could both count 499 sessions of 500 and
        // both insert. It is a statement of its own, so the ones after it see what the login
        // before this one committed.
        ExecPrepared(transaction, "SELECT pg_advisory_xact_lock($1)", OpenLock);
        ExecPrepared(transaction, "DELETE FROM sessions WHERE NOT (" + Alive("$1") + ")", Seconds(limits.timeout));
        // One account cannot hold every slot: its own oldest sessions make room for its new one.
        const long long keep = limits.perAccount > 0 ? (long long)limits.perAccount - 1 : 0;
        // Skips the newest sessions to keep and deletes the rest. With perAccount 3, keep is 2: of
        // sessions opened as 11, 12 and 15, numbers 15 and 12 stay and 11 goes, so the new one
        // makes three. With perAccount 0 or 1 all earlier sessions of the account end.
        ExecPrepared(transaction,
                     "DELETE FROM sessions WHERE login_key IN (SELECT login_key FROM sessions "
                     "WHERE account_id = $1 ORDER BY opened DESC OFFSET $2)",
                     account.id, keep);
        const auto open = transaction.exec("SELECT count(*) FROM sessions")[0][0].as<long long>();
        if (open < (long long)limits.total) {
            // read_up_to starts at the present chat counter, so a new session does not receive
            // lines sent before its login. The chat allowance starts at ChatBurstLines.
            ExecPrepared(transaction,
                "INSERT INTO sessions (login_key, account_id, email, user_name, session_epoch, last_seen, "
                "chat_allowance, allowance_at, read_up_to) VALUES ($1, $2, $3, $4, $5, clock_timestamp(), $6, "
                "extract(epoch FROM clock_timestamp()), (SELECT last FROM chat_counter))",
                KeyOf(loginId), account.id, account.email, account.userName, account.sessionEpoch, ChatBurstLines);
            opened = true;
        }
        transaction.commit(); // the ended sessions stay ended even when the login is refused
    });
    return opened ? std::optional<std::string>(loginId) : std::nullopt;
}

std::optional<SessionView> PostgresSessions::find(const std::string &loginId, Timeout timeout)
{
    return findMany({loginId}, timeout).front();
}

std::vector<std::optional<SessionView>> PostgresSessions::findMany(const std::vector<std::string> &loginIds,
                                                                   Timeout timeout)
{
    if (loginIds.empty())
        return {};
    // The account comes with each session: one round trip for the whole check.
    static const std::string sql =
        "WITH asked AS (SELECT * FROM " + std::string(Asked) + "), "
        "expired AS (DELETE FROM sessions USING asked WHERE sessions.login_key = asked.login_key AND NOT ("
        + Alive("$2") + ")) "
        "SELECT sessions.login_key, sessions.account_id, sessions.email, sessions.user_name, sessions.session_epoch, "
        "NOT accounts.disabled AND accounts.session_epoch = sessions.session_epoch FROM sessions "
        "JOIN asked ON asked.login_key = sessions.login_key JOIN accounts ON accounts.id = sessions.account_id "
        "WHERE " + Alive("$2");
    std::unordered_map<std::string, SessionView> found;
    connections_->runAtomic([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        for (const auto &row : ExecPrepared(transaction, sql, KeyArray(loginIds), Seconds(timeout)))
            found[row[0].as<std::string>()] =
                SessionView{row[1].as<std::int64_t>(), row[2].as<std::string>(), row[3].as<std::string>(),
                            row[4].as<std::int64_t>(), row[5].as<bool>()};
    });
    std::vector<std::optional<SessionView>> views;
    for (const std::string &loginId : loginIds) {
        const auto view = found.find(KeyOf(loginId));
        views.push_back(view == found.end() ? std::nullopt : std::optional<SessionView>(view->second));
    }
    return views;
}

// The foreign key's ON DELETE CASCADE removes the session's channel memberships with it.
bool PostgresSessions::close(const std::string &loginId)
{
    bool closed = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result deleted =
            ExecPrepared(transaction, "DELETE FROM sessions WHERE login_key = $1", KeyOf(loginId));
        closed = deleted.affected_rows() > 0;
    });
    return closed;
}

bool PostgresSessions::refresh(const std::string &loginId, Timeout timeout)
{
    return refreshMany({loginId}, timeout).front();
}

std::vector<bool> PostgresSessions::refreshMany(const std::vector<std::string> &loginIds, Timeout timeout)
{
    if (loginIds.empty())
        return {};
    static const std::string sql = "UPDATE sessions SET last_seen = clock_timestamp() FROM " + std::string(Asked)
                                   + " WHERE sessions.login_key = asked.login_key AND " + Alive("$2")
                                   + " RETURNING sessions.login_key";
    std::unordered_map<std::string, bool> refreshed;
    connections_->runAtomic([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        for (const auto &row : ExecPrepared(transaction, sql, KeyArray(loginIds), Seconds(timeout)))
            refreshed[row[0].as<std::string>()] = true;
    });
    std::vector<bool> results;
    for (const std::string &loginId : loginIds)
        results.push_back(refreshed.contains(KeyOf(loginId)));
    return results;
}

bool PostgresSessions::takeChatAllowance(const std::string &loginId, Timeout timeout)
{
    bool granted = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const std::string key = KeyOf(loginId);
        // FOR UPDATE holds the session's row until the commit, so two lines sent at once cannot
        // both spend the same allowance: the second request waits and reads what the first has
        // left.
        const pqxx::result rows = ExecPrepared(transaction,
            "SELECT chat_allowance, allowance_at, extract(epoch FROM clock_timestamp())::float8 FROM sessions "
            "WHERE login_key = $1 AND " + Alive("$2") + " FOR UPDATE",
            key, Seconds(timeout));
        if (rows.empty())
            return;
        const double now = rows[0][2].as<double>();
        // The second argument is the time since the allowance was last worked out: with
        // allowance_at 1000.0 and now 1002.5 it is 2.5 seconds.
        const ChatAllowance taken = TakeChatLine(rows[0][0].as<double>(), now - rows[0][1].as<double>());
        // Written back even when the line is refused. The allowance and its time must move
        // together, or the same seconds would be credited again at the next call.
        ExecPrepared(transaction, "UPDATE sessions SET chat_allowance = $2, allowance_at = $3 WHERE login_key = $1",
                     key, taken.lines, now);
        transaction.commit();
        granted = taken.granted;
    });
    return granted;
}

// A membership that was left can keep its row until its last lines are read, so the row alone
// proves nothing; left_after must be NULL too.
bool PostgresSessions::isMember(const std::string &loginId, const std::string &channel, Timeout timeout)
{
    bool member = false;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const std::string sql = "SELECT 1 FROM session_channels JOIN sessions USING (login_key) "
                                "WHERE login_key = $1 AND channel = $2 AND left_after IS NULL AND " + Alive("$3");
        member = !ExecPrepared(transaction, sql, KeyOf(loginId), channel, Seconds(timeout)).empty();
    });
    return member;
}

SessionStore::JoinResult PostgresSessions::join(const std::string &loginId, const std::string &channel,
                                                Timeout timeout)
{
    // Stands when the session is unknown or expired: the early return below leaves the transaction
    // uncommitted, which also frees any lock.
    JoinResult result = JoinResult::NoSession;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::work transaction(connection);
        const std::string key = KeyOf(loginId);
        // The session's row lock keeps two joins at once within the limit.
        const std::string session = "SELECT 1 FROM sessions WHERE login_key = $1 AND " + Alive("$2") + " FOR UPDATE";
        if (ExecPrepared(transaction, session, key, Seconds(timeout)).empty())
            return;
        // Channels already left do not count towards the limit, even while their rows wait for the
        // last lines to be read.
        const auto joined = ExecPrepared(transaction,
                                         "SELECT count(*) FROM session_channels WHERE login_key = $1 AND "
                                         "left_after IS NULL",
                                         key)[0][0]
                                .as<long long>();
        if (joined >= (long long)ChannelLimit) {
            result = JoinResult::TooManyChannels;
            return;
        }
        // A member reads the lines sent after it joined; joining again leaves that as it was.
        ExecPrepared(transaction, "INSERT INTO session_channels (login_key, channel, joined_after) "
                                "VALUES ($1, $2, (SELECT last FROM chat_counter)) ON CONFLICT (login_key, channel) "
                                "DO UPDATE SET joined_after = excluded.joined_after, left_after = NULL "
                                "WHERE session_channels.left_after IS NOT NULL",
                                key, channel);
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
        // The lines sent before leaving are still read; the row goes once they are.
        const std::string sql = "UPDATE session_channels SET left_after = (SELECT last FROM chat_counter) "
                                "WHERE login_key = $1 AND channel = $2 AND left_after IS NULL AND EXISTS "
                                "(SELECT 1 FROM sessions WHERE login_key = $1 AND " + Alive("$3") + ")";
        left = ExecPrepared(transaction, sql, KeyOf(loginId), channel, Seconds(timeout)).affected_rows() > 0;
    });
    return left;
}

// Stores a line for its audience and returns the user name of one live session that will read it,
// or an empty string when there is none. The statement is a chain: without a reader the counter
// does not move, and without a new number nothing is inserted, so a line for nobody leaves no
// trace. The counter's row lock makes senders take their numbers one after another.
std::string PostgresSessions::appendLine(AudienceKind kind, const std::string &audience, const std::string &line,
                                         Timeout timeout)
{
    // Both arrays are indexed by the value of AudienceKind and must follow its order. The names
    // must also match the CHECK on chat_log and the comparisons in takeInbox.
    static const char *const KindNames[] = {"all", "channel", "user", "session"};
    // Each condition picks the sessions that takeInbox would later let read the line, so a change
    // to one side needs the same change on the other.
    static const char *const Readers[] = {
        "TRUE",
        "sessions.login_key IN (SELECT login_key FROM session_channels WHERE channel = $2 AND left_after IS NULL)",
        "lower(sessions.user_name COLLATE \"C\") = $2",
        "sessions.login_key = $2",
    };
    // The line is kept once, for its readers to find; only when an unexpired session would read it.
    const std::string sql =
        "WITH reader AS (SELECT user_name FROM sessions WHERE (" + std::string(Readers[int(kind)]) + ") AND "
        + Alive("$4") + " LIMIT 1), "
        "numbered AS (UPDATE chat_counter SET last = last + 1 WHERE EXISTS (SELECT 1 FROM reader) RETURNING last), "
        "added AS (INSERT INTO chat_log (number, audience_kind, audience, line) SELECT last, $1, $2, $3 FROM numbered) "
        "SELECT reader.user_name, numbered.last FROM reader, numbered";
    std::string reader;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result rows =
            ExecPrepared(transaction, sql, KindNames[int(kind)], audience, line, Seconds(timeout));
        if (rows.empty())
            return;
        reader = rows[0][0].as<std::string>();
        // Now and then the lines every session has read, and any an hour old, make room.
        if (rows[0][1].as<long long>() % ChatLogPruneEvery == 0)
            ExecPrepared(transaction,
                         "DELETE FROM chat_log WHERE sent < clock_timestamp() - interval '1 hour' OR "
                         "number <= (SELECT min(read_up_to) FROM sessions WHERE " + Alive("$1") + ")",
                         Seconds(timeout));
    });
    return reader;
}

// The audience is the hashed key, as in the sessions table; the plain login id would match no
// session.
void PostgresSessions::deliver(const std::string &loginId, const std::string &line, Timeout timeout)
{
    appendLine(AudienceKind::Session, KeyOf(loginId), line, timeout);
}

// Neither the reader condition nor takeInbox compares the audience for this kind, so its value has
// no effect on who reads the line.
void PostgresSessions::deliverToAll(const std::string &line, Timeout timeout)
{
    appendLine(AudienceKind::All, {}, line, timeout);
}

void PostgresSessions::deliverToChannel(const std::string &channel, const std::string &line, Timeout timeout)
{
    appendLine(AudienceKind::Channel, channel, line, timeout);
}

// Returns the name as the account spells it: a line to ANNA reaches Anna's sessions and gives back
// "Anna". An empty result tells the caller that the user has no live session.
std::string PostgresSessions::deliverToUser(const std::string &userName, const std::string &line, Timeout timeout)
{
    // User names are ASCII: compared in ASCII lower case, whatever the database's locale.
    return appendLine(AudienceKind::User, LowerCaseEmail(userName), line, timeout);
}

std::string PostgresSessions::takeInbox(const InboxRead &read, Timeout timeout)
{
    return takeInboxes({read}, timeout).front();
}

std::vector<std::string> PostgresSessions::takeInboxes(const std::vector<InboxRead> &reads, Timeout timeout)
{
    if (reads.empty())
        return {};
    // One statement, one snapshot. A session that acknowledges reads on from what it
    // acknowledged (no further than the counter the statement sees, never back), and its
    // read_up_to moves there. One that does not reads every line up to the counter, and its
    // read_up_to moves to the counter only if no other request of the session moved it
    // meanwhile (that one then has them). The bounds of each range are single values, so that
    // the log is read by its index. The lines to everyone are read once for all the sessions
    // (the newest InboxLimit from the earliest reader's place); a session's own lines (its
    // channels, whispers and notices) are read for it alone.
    static const std::string sql =
        "WITH asked AS (SELECT * FROM " + std::string(AskedToRead) + "), "
        "top AS (SELECT last FROM chat_counter), "
        "me AS (SELECT sessions.login_key, sessions.read_up_to, lower(sessions.user_name COLLATE \"C\") AS name, "
        "  CASE WHEN asked.shown_up_to IS NOT NULL "
        "    THEN GREATEST(sessions.read_up_to, LEAST(asked.shown_up_to, (SELECT last FROM top))) END AS acknowledged "
        "  FROM sessions JOIN asked ON asked.login_key = sessions.login_key WHERE " + Alive("$2") + "), "
        "moved AS (UPDATE sessions SET read_up_to = CASE WHEN me.acknowledged IS NULL THEN top.last "
        "  ELSE GREATEST(sessions.read_up_to, me.acknowledged) END FROM me, top "
        "  WHERE sessions.login_key = me.login_key AND CASE WHEN me.acknowledged IS NULL "
        "    THEN sessions.read_up_to = me.read_up_to AND me.read_up_to < top.last "
        "    ELSE sessions.read_up_to < me.acknowledged END "
        "  RETURNING sessions.login_key), "
        "readers AS (SELECT me.login_key, COALESCE(me.acknowledged, me.read_up_to) AS read_up_to, me.name, "
        "  COALESCE(me.acknowledged, (SELECT last FROM top)) AS read_to FROM me LEFT JOIN moved USING (login_key) "
        "  WHERE me.acknowledged IS NOT NULL OR moved.login_key IS NOT NULL), "
        "gone AS (DELETE FROM session_channels USING readers WHERE session_channels.login_key = readers.login_key "
        "  AND session_channels.left_after <= readers.read_to) "
        "SELECT login_key, read_up_to, NULL::bigint, NULL::text FROM readers "
        "UNION ALL "
        "SELECT NULL, NULL, number, line FROM (SELECT number, line FROM chat_log WHERE audience_kind = 'all' "
        "  AND chat_log.number > (SELECT min(read_up_to) FROM readers) AND chat_log.number <= (SELECT last FROM top) "
        "  ORDER BY number DESC LIMIT $3) to_all "
        "UNION ALL "
        "SELECT readers.login_key, NULL, own.number, own.line FROM readers CROSS JOIN LATERAL ("
        "  SELECT number, line FROM chat_log WHERE audience_kind <> 'all' "
        "  AND chat_log.number > readers.read_up_to AND chat_log.number <= (SELECT last FROM top) AND ("
        "    (audience_kind = 'session' AND audience = readers.login_key) "
        "    OR (audience_kind = 'user' AND audience = readers.name) "
        "    OR (audience_kind = 'channel' AND EXISTS (SELECT 1 FROM session_channels member "
        "      WHERE member.login_key = readers.login_key AND member.channel = chat_log.audience "
        "      AND member.joined_after < chat_log.number "
        "      AND (member.left_after IS NULL OR chat_log.number <= member.left_after)))) "
        "  ORDER BY number DESC LIMIT $3) own";
    // A session asked twice reads its lines once, like two polls one after the other: the
    // first gets them.
    std::unordered_map<std::string, std::size_t> firstAsking;
    std::map<std::string, std::optional<std::int64_t>> shownByKey;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        std::string key = KeyOf(reads[i].loginId);
        if (firstAsking.emplace(key, i).second)
            shownByKey.emplace(std::move(key), reads[i].shownUpTo);
    }
    const ReadArrays arrays = ReadArraysOf(shownByKey);
    std::vector<std::string> inboxes(reads.size());
    connections_->runAtomic([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result rows =
            ExecPrepared(transaction, sql, arrays.keys, Seconds(timeout), (long long)InboxLimit, arrays.shown);
        std::unordered_map<std::string_view, long long> readFrom;
        std::unordered_map<std::string_view, std::vector<NumberedLine>> own;
        std::vector<NumberedLine> toAll;
        for (const auto &row : rows) {
            const std::string_view key(row[0].c_str(), row[0].size());
            if (row[2].is_null())
                readFrom[key] = row[1].as<long long>();
            else if (row[0].is_null())
                toAll.push_back({row[2].as<long long>(), {row[3].c_str(), row[3].size()}});
            else
                own[key].push_back({row[2].as<long long>(), {row[3].c_str(), row[3].size()}});
        }
        std::sort(toAll.begin(), toAll.end());
        for (const auto &[key, from] : readFrom) {
            const std::string asKey(key);
            const auto lines = own.find(key);
            inboxes[firstAsking.at(asKey)] =
                InboxText(toAll, from, lines == own.end() ? std::vector<NumberedLine>{} : std::move(lines->second),
                          shownByKey.at(asKey).has_value());
        }
    });
    return inboxes;
}

} // namespace service
