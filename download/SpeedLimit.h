// The player's cap on the download rate, shared by the window (which sets it) and the
// running transfer's thread (which reads it at every block): a change holds at once.
#pragma once

#include <atomic>
#include <cstdint>

class SpeedLimit {
public:
    static constexpr std::int64_t BytesPerMB = 1024 * 1024;

    // Bytes per second; 0 or less turns the limit off.
    void SetBytesPerSecond(std::int64_t bytes) { Bytes.store(bytes > 0 ? bytes : 0, std::memory_order_relaxed); }
    // MB/s (of 1,048,576 bytes), as the player types it; 0 or less (or not a number) is off.
    void SetMBPerSecond(double mb);
    std::int64_t BytesPerSecond() const { return Bytes.load(std::memory_order_relaxed); }
    bool On() const { return BytesPerSecond() > 0; }

private:
    std::atomic<std::int64_t> Bytes{0};
};
