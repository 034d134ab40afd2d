// Response time-outs of the three service clients and the guard timers that watch them.
// A guard timer runs 100 ms longer than its client's time-out, so a reply that makes it in
// time is always read before the guard reports a failure.
#pragma once

namespace ServiceTimings {
inline constexpr int NetLogInResponseTimeoutMs = 3000;
inline constexpr int NetCheckServerResponseTimeoutMs = 3000;
inline constexpr int NetHTTPChatResponseTimeoutMs = 2000;

inline constexpr int LoginTOIntervalMs = 3100;
inline constexpr int CheckServerTOIntervalMs = 3100;
inline constexpr int ChatTOIntervalMs = 2100;
} // namespace ServiceTimings
