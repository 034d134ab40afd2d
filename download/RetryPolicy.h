// Which download failures are worth another attempt, and how long to wait before it.
#pragma once

#include <chrono>

namespace RetryPolicy {

// Connection failures, resets, time-outs and stalls: the causes that usually pass.
bool IsTransientTransportError(int curlCode);
// 408 Request Timeout, 429 Too Many Requests and every 5xx; never another 4xx.
bool IsTransientStatus(long httpStatus);
// A download that keeps retrying (as long as the player stays logged in) waits no longer
// than this between two attempts.
inline constexpr std::chrono::milliseconds LongestPause{60000};
// The pause before retry number `retry` (1-based): first, 2 x first, 4 x first ... up to
// LongestPause (or first, when it is longer).
std::chrono::milliseconds PauseBefore(int retry, std::chrono::milliseconds first);

} // namespace RetryPolicy
