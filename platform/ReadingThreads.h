// Reads many files on several threads: the largest first, so that no thread is left alone
// with a large one at the end. Shared by the verify of a game and the check of a new version.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Threads worth reading with: the cores there are, at most MaxReadingThreads (beyond that the
// disk, not the hashing, is the limit).
inline constexpr int MaxReadingThreads = 8;
int ReadingThreadCount();

// Calls a reader for every item of `items` (any order, each once) on `workers` threads (at
// most one per item, at least one: the caller's). `makeReader` is called once per thread and
// gives that thread's reader (its own buffers). A true `stop` ends the work early: the items
// not yet started are skipped. Blocks until every thread is done.
void ReadOnThreads(std::vector<std::size_t> items, const std::function<std::uint64_t(std::size_t)> &sizeOf,
                   int workers, const std::atomic<bool> &stop,
                   const std::function<std::function<void(std::size_t)>()> &makeReader);
