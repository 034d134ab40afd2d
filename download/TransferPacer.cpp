#include "download/TransferPacer.h"

#include <algorithm>
#include <cmath>

TransferPacer::TransferPacer(std::shared_ptr<const SpeedLimit> limit) : Limit(std::move(limit)) {}

void TransferPacer::Refill(Clock::time_point now)
{
    const std::int64_t rate = Limit ? Limit->BytesPerSecond() : 0;
    if (rate <= 0) {
        // Off: nothing is owed, and a limit set later starts from an empty bucket.
        Rate = 0;
        Balance = 0;
        Last = now;
        Started = false;
        return;
    }
    if (!Started) {
        Rate = rate;
        Balance = 0;
        Last = now;
        Started = true;
        return;
    }
    // What is owed stays owed in bytes, paid at the limit of the moment: a lower limit holds
    // the block in hand longer, a higher one frees it sooner.
    Rate = rate;
    const double seconds = std::chrono::duration<double>(now - Last).count();
    if (seconds > 0) {
        Balance += seconds * double(Rate);
        Last = now;
    }
    Balance = std::min(Balance, double(Rate) * std::chrono::duration<double>(BurstTime).count());
}

void TransferPacer::Spend(std::int64_t bytes, Clock::time_point now)
{
    Refill(now);
    if (Rate > 0)
        Balance -= double(bytes);
}

std::chrono::milliseconds TransferPacer::Wait(Clock::time_point now)
{
    Refill(now);
    if (Rate <= 0 || Balance >= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::int64_t(std::ceil(-Balance * 1000.0 / double(Rate))));
}
