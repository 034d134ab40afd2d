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

class LoginThrottle {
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

    explicit LoginThrottle(Clock clock = [] { return std::chrono::steady_clock::now(); });

    // Whether a login for this (lower-case) e-mail address from this client may be checked now.
    bool allows(const std::string &email, const std::string &address);
    void recordFailure(const std::string &email, const std::string &address);
    // A right password clears the e-mail's record; the client's record only fades with time, so
    // that logging in to one's own account between guesses does not reset it.
    void recordSuccess(const std::string &email);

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
