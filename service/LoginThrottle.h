// Slows down password guessing: after a few failed logins for one e-mail address, or many from
// one client address, further attempts are refused unchecked for a delay that doubles with
// every further failure. Attempts refused this way do not lengthen the delay.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace service {

// The back-off as the login endpoint uses it: kept by this process (LoginThrottle), or in
// PostgreSQL for every instance on it.
class LoginBackOff {
public:
    virtual ~LoginBackOff() = default;
    // Whether a login for this (lower-case) e-mail address from this client may be checked now.
    virtual bool allows(const std::string &email, const std::string &address) = 0;
    virtual void recordFailure(const std::string &email, const std::string &address) = 0;
    // A right password clears the e-mail's record; the client's record only fades with time, so
    // that logging in to one's own account between guesses does not reset it.
    virtual void recordSuccess(const std::string &email) = 0;
};

class LoginThrottle final : public LoginBackOff {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Limits {
        int freeFailures;                  // failures before the first delay
        std::chrono::seconds firstDelay;   // doubled with each failure after that
        std::chrono::seconds longestDelay;
    };
    // Per e-mail address (known or not, so that unknown addresses behave alike) and per client.
    static constexpr Limits AccountLimits{5, std::chrono::seconds(2), std::chrono::minutes(5)};
    static constexpr Limits AddressLimits{20, std::chrono::seconds(2), std::chrono::minutes(5)};
    // A record with no failure for this long is forgotten.
    static constexpr std::chrono::minutes ForgetAfter{15};
    // Beyond this many records, forgotten ones are dropped; if that is not enough, all are.
    static constexpr std::size_t MostRecords = 100000;

    // Whether a record of `failures`, the last one `sinceLast` ago, still holds logins back.
    static bool Blocks(int failures, std::chrono::duration<double> sinceLast, const Limits &limits);

    explicit LoginThrottle(Clock clock = [] { return std::chrono::steady_clock::now(); });

    bool allows(const std::string &email, const std::string &address) override;
    void recordFailure(const std::string &email, const std::string &address) override;
    void recordSuccess(const std::string &email) override;

private:
    struct Record {
        int failures = 0;
        std::chrono::steady_clock::time_point lastFailure;
    };
    using Records = std::unordered_map<std::string, Record>;

    bool blocked(const Records &records, const std::string &key, const Limits &limits) const;
    void count(Records &records, const std::string &key);

    Clock clock_;
    std::mutex mutex_;
    Records emails_;
    Records addresses_;
};

} // namespace service
