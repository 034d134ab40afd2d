// The login back-off on its own, with a clock the test moves.
#include "service/LoginThrottle.h"

#include <gtest/gtest.h>

using service::LoginThrottle;
using namespace std::chrono_literals;

namespace {

class LoginThrottleTest : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    LoginThrottle throttle{[this] { return now; }};

    void fail(int times, const std::string &email, const std::string &address = "10.0.0.1")
    {
        for (int i = 0; i < times; ++i)
            throttle.recordFailure(email, address);
    }
};

} // namespace

TEST_F(LoginThrottleTest, DelayStartsAfterTheFreeFailuresAndDoubles)
{
    const int free = LoginThrottle::AccountLimits.freeFailures;
    fail(free - 1, "a@x");
    EXPECT_TRUE(throttle.allows("a@x", "10.0.0.1"));
    // Each further failure waits twice as long as the one before: 2 s, 4 s, 8 s.
    for (const auto delay : {2s, 4s, 8s}) {
        fail(1, "a@x");
        EXPECT_FALSE(throttle.allows("a@x", "10.0.0.1")) << delay.count();
        now += delay - 1s;
        EXPECT_FALSE(throttle.allows("a@x", "10.0.0.1")) << delay.count();
        now += 1s;
        EXPECT_TRUE(throttle.allows("a@x", "10.0.0.1")) << delay.count();
    }
    // Other addresses, and the same address from another client, are not held back.
    EXPECT_TRUE(throttle.allows("b@x", "10.0.0.1"));
}

TEST_F(LoginThrottleTest, DelayIsCappedAndForgottenAfterQuietTime)
{
    fail(60, "a@x"); // 2^55 times the first delay would overflow without the cap
    now += LoginThrottle::AccountLimits.longestDelay - 1s;
    EXPECT_FALSE(throttle.allows("a@x", "other"));
    now += 1s;
    EXPECT_TRUE(throttle.allows("a@x", "other"));
    // After a quiet while one failure is a first failure again.
    now += LoginThrottle::ForgetAfter + 1s;
    fail(1, "a@x", "other");
    EXPECT_TRUE(throttle.allows("a@x", "other"));
}

TEST_F(LoginThrottleTest, SuccessClearsTheAccountButNotTheClient)
{
    const int perClient = LoginThrottle::AddressLimits.freeFailures;
    for (int i = 0; i < perClient; ++i) {
        fail(1, "guess" + std::to_string(i) + "@x");
        throttle.recordSuccess("mine@x"); // logging in to one's own account between guesses
    }
    EXPECT_FALSE(throttle.allows("mine@x", "10.0.0.1"));
    EXPECT_TRUE(throttle.allows("mine@x", "10.0.0.2"));

    fail(LoginThrottle::AccountLimits.freeFailures, "a@x", "10.0.0.3");
    EXPECT_FALSE(throttle.allows("a@x", "10.0.0.4"));
    throttle.recordSuccess("a@x");
    EXPECT_TRUE(throttle.allows("a@x", "10.0.0.4"));
}
