/*
 * Counts failed logins in the login_failures table, one record per e-mail address and one per
 * client address, and judges them by the limits and the Blocks rule of LoginThrottle. A caller
 * asks allows before checking a password and then reports the outcome.
 */
#include "service/PostgresLoginThrottle.h"

#include <pqxx/pqxx>

namespace service {

namespace {

// clock_timestamp() moves on during a transaction, whereas now() would stay at its start.
const char *const Now = "extract(epoch FROM clock_timestamp())::float8";

double ForgetSeconds()
{
    return std::chrono::duration<double>(LoginThrottle::ForgetAfter).count();
}

} // namespace

bool PostgresLoginThrottle::allows(const std::string &email, const std::string &address)
{
    bool allowed = true;
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        const pqxx::result rows = transaction.exec_params(
            std::string("SELECT kind, failures, ") + Now
                + " - last_failure FROM login_failures "
                  "WHERE (kind = 'email' AND key = $1) OR (kind = 'address' AND key = $2)",
            email, address);
        // At most two rows come back, each judged by the limits of its own kind; one blocked
        // record is enough to refuse, and no record at all allows the login.
        for (const auto &row : rows) {
            const auto &limits =
                row[0].as<std::string>() == "email" ? LoginThrottle::AccountLimits : LoginThrottle::AddressLimits;
            if (LoginThrottle::Blocks(row[1].as<int>(), std::chrono::duration<double>(row[2].as<double>()), limits))
                allowed = false;
        }
    });
    return allowed;
}

void PostgresLoginThrottle::recordFailure(const std::string &email, const std::string &address)
{
    connections_->run([&](pqxx::connection &connection) {
        // The order matters: a stale record with 5 failures is deleted first, so the insert starts
        // again at 1 instead of making it 6.
        pqxx::work transaction(connection);
        // Records quiet for longer than ForgetAfter are forgotten: a failure after them counts one.
        transaction.exec_params(std::string("DELETE FROM login_failures WHERE last_failure < ") + Now + " - $1",
                                ForgetSeconds());
        transaction.exec_params(
            std::string("INSERT INTO login_failures (kind, key, failures, last_failure) VALUES "
                        "('email', $1, 1, ") + Now + "), ('address', $2, 1, " + Now
                + ") ON CONFLICT (kind, key) DO UPDATE SET failures = login_failures.failures + 1, "
                  "last_failure = EXCLUDED.last_failure",
            email, address);
        transaction.commit();
    });
}

// Clears the e-mail's record only; the failures counted for the client address stay.
void PostgresLoginThrottle::recordSuccess(const std::string &email)
{
    connections_->run([&](pqxx::connection &connection) {
        pqxx::nontransaction transaction(connection);
        transaction.exec_params("DELETE FROM login_failures WHERE kind = 'email' AND key = $1", email);
    });
}

} // namespace service
