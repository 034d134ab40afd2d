/*
 * Keeps a failure count and the last failure's time for each e-mail address and each client
 * address, and works out from them whether a login may be checked now. One mutex guards both maps;
 * blocked and count do not lock it themselves, so their callers must hold it.
 */
#include "service/LoginThrottle.h"

#include <algorithm>

namespace service {

LoginThrottle::LoginThrottle(Clock clock) : clock_(std::move(clock)) {}

bool LoginThrottle::Blocks(int failures, std::chrono::duration<double> sinceLast, const Limits &limits)
{
    if (failures < limits.freeFailures)
        return false;
    // 2^(failures beyond the free ones - 1) times the first delay, without overflowing the shift.
    const int doublings = std::min(failures - limits.freeFailures, 20);
    // With AccountLimits, the 5th failure gives 2 s, the 7th 8 s, and the 13th 512 s, cut to 300
    // s.
    const auto delay = std::min<std::chrono::seconds>(limits.firstDelay * (std::int64_t(1) << doublings),
                                                      limits.longestDelay);
    return sinceLast < delay;
}

bool LoginThrottle::blocked(const Records &records, const std::string &key, const Limits &limits) const
{
    const auto found = records.find(key);
    return found != records.end() && Blocks(found->second.failures, clock_() - found->second.lastFailure, limits);
}

void LoginThrottle::count(Records &records, const std::string &key)
{
    const auto now = clock_();
    // Only a new key can make the map grow, so a known key skips the sweep over all records.
    if (records.size() >= MostRecords && !records.contains(key)) {
        std::erase_if(records, [&](const auto &entry) { return now - entry.second.lastFailure > ForgetAfter; });
        if (records.size() >= MostRecords)
            records.clear();
    }
    Record &record = records[key];
    // A stale record starts over, so this failure counts as its first.
    if (now - record.lastFailure > ForgetAfter)
        record.failures = 0;
    ++record.failures;
    record.lastFailure = now;
}

bool LoginThrottle::allows(const std::string &email, const std::string &address)
{
    std::lock_guard lock(mutex_);
    return !blocked(emails_, email, AccountLimits) && !blocked(addresses_, address, AddressLimits);
}

void LoginThrottle::recordFailure(const std::string &email, const std::string &address)
{
    std::lock_guard lock(mutex_);
    count(emails_, email);
    count(addresses_, address);
}

void LoginThrottle::recordSuccess(const std::string &email)
{
    std::lock_guard lock(mutex_);
    emails_.erase(email);
}

} // namespace service
