// Holds one transfer to a SpeedLimit: a token bucket that the transfer's blocks spend. After a
// block, Wait() says how long the transfer stays still before it may take the next one; the
// limit is read again at every call, so a change applies to the block in hand. The bucket
// holds at most a quarter of a second at the rate, so a pause of the network is not made up
// for by a burst over the limit. The clock is given by the caller (tests step it).
#pragma once

#include "download/SpeedLimit.h"

#include <chrono>
#include <cstdint>
#include <memory>

class TransferPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds BurstTime{250};

    // No limit (nullptr) or a limit that is off: Wait() is always zero.
    explicit TransferPacer(std::shared_ptr<const SpeedLimit> limit);

    // `bytes` arrived at `now`.
    void Spend(std::int64_t bytes, Clock::time_point now);
    // How long from `now` until the bytes spent so far are within the limit; zero when they are.
    std::chrono::milliseconds Wait(Clock::time_point now);

private:
    void Refill(Clock::time_point now);

    std::shared_ptr<const SpeedLimit> Limit;
    std::int64_t Rate = 0;      // the limit the balance was counted at
    double Balance = 0;         // bytes that may still come at once; negative = ahead of the limit
    Clock::time_point Last{};
    bool Started = false;
};
