#include "platform/ReadingThreads.h"

#include "platform/BackgroundPriority.h"

#include <algorithm>
#include <thread>

int ReadingThreadCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, MaxReadingThreads);
}

void ReadOnThreads(std::vector<std::size_t> items, const std::function<std::uint64_t(std::size_t)> &sizeOf,
                   int workers, const std::atomic<bool> &stop,
                   const std::function<std::function<void(std::size_t)>()> &makeReader)
{
    std::stable_sort(items.begin(), items.end(), [&](std::size_t a, std::size_t b) { return sizeOf(a) > sizeOf(b); });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        LowerCurrentThreadPriority();
        const std::function<void(std::size_t)> read = makeReader();
        for (std::size_t i; !stop && (i = next.fetch_add(1)) < items.size();)
            read(items[i]);
    };
    std::vector<std::thread> threads;
    const int count = std::clamp(workers, 1, std::max(1, int(items.size())));
    for (int i = 1; i < count; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &thread : threads)
        thread.join();
}
