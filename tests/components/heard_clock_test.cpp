#include "heard_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace flashctl {
namespace {

constexpr double kRate = 44100;

// A device that tells its position in 27 ms steps (its mixer's blocks), so
// that each reading lags the truth by 0 to 27 ms, read as its buffers come
// back every 46 ms; the picture asks at its own 50 ms ticks.
TEST(HeardClock, SteppedReadingsGiveAnEvenClock) {
    HeardClock clock(kRate);
    const double step = 0.027, readEvery = 0.0464, askEvery = 0.05;
    double nextRead = 0, nextAsk = 0, lastAnswer = 0;
    double leastLag = 1, mostLag = -1, leastGap = 1, mostGap = 0;
    for (double now = 0; now < 10; now += 0.0005) {
        if (now >= nextRead) {
            clock.follow(uint64_t(std::floor(now / step) * step * kRate), now);
            nextRead += readEvery;
        }
        if (now >= nextAsk) {
            const double answer = double(clock.at(now)) / kRate;
            if (now > 1) {  // settled
                leastLag = std::min(leastLag, now - answer);
                mostLag = std::max(mostLag, now - answer);
                leastGap = std::min(leastGap, answer - lastAnswer);
                mostGap = std::max(mostGap, answer - lastAnswer);
            }
            lastAnswer = answer;
            nextAsk += askEvery;
        }
    }
    // The readings lag 13.5 ms on average, anywhere from 0 to 27 ms; the
    // clock keeps near that average, and its ticks' answers close to 50 ms
    // apart.
    EXPECT_GT(leastLag, 0.0135 - 0.008);
    EXPECT_LT(mostLag, 0.0135 + 0.008);
    EXPECT_GT(leastGap, askEvery - 0.008);
    EXPECT_LT(mostGap, askEvery + 0.008);
}

TEST(HeardClock, FollowsADeviceWhoseRateIsALittleOff) {
    HeardClock clock(kRate);
    for (int read = 0; read <= 600; ++read) {  // 30 s at 20 readings a second
        const double now = read * 0.05;
        clock.follow(uint64_t(now * kRate * 1.005), now);
    }
    EXPECT_NEAR(double(clock.at(30.0)) / kRate, 30 * 1.005, 0.01);
}

TEST(HeardClock, HoldsWhenTheDeviceStopsTellingAndNeverGoesBack) {
    HeardClock clock(kRate);
    EXPECT_EQ(clock.at(0.5), 0u);  // nothing read yet
    for (int read = 0; read <= 20; ++read) clock.follow(uint64_t(read * 0.05 * kRate), read * 0.05);
    // No reading for a second: the clock runs on a little, then holds.
    const uint64_t held = clock.at(2.0);
    EXPECT_NEAR(double(held) / kRate, 1.0 + HeardClock::kHoldSeconds, 0.001);
    // The device stalled meanwhile: its reading is behind what was told,
    // and the clock stays where it got to rather than going back.
    clock.follow(uint64_t(1.05 * kRate), 2.0);
    EXPECT_EQ(clock.at(2.0), held);
    // It skips two seconds ahead: taken at once.
    clock.follow(uint64_t(4.0 * kRate), 2.05);
    EXPECT_EQ(clock.at(2.05), uint64_t(4.0 * kRate));
    // Started over (another movie): the next reading is the position.
    clock.reset();
    clock.follow(1000, 2.1);
    EXPECT_EQ(clock.at(2.1), 1000u);
}

}  // namespace
}  // namespace flashctl
