// The waits between the attempts of a download: doubled each time, never beyond the longest.
#include "download/RetryPolicy.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RetryPolicy, WaitsGrowUpToTheLongest)
{
    struct Case {
        int Retry;
        std::chrono::milliseconds First, Expected;
    } cases[] = {
        {1, 1000ms, 1000ms}, {2, 1000ms, 2000ms}, {4, 1000ms, 8000ms}, {6, 1000ms, 32000ms},
        {7, 1000ms, 60000ms},   // 64 s would be longer than the longest
        {1000, 1000ms, 60000ms}, // a download retried for hours does not overflow
        {0, 1000ms, 1000ms},
        {3, 90000ms, 90000ms},  // a first wait longer than the longest stays as it is
        {3, 10ms, 40ms},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RetryPolicy::PauseBefore(c.Retry, c.First), c.Expected) << c.Retry << " after " << c.First.count();
}
