#include "frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flashctl {
namespace {

TEST(FrameClock, LateTicksCatchUpSoTheMovieKeepsItsRate) {
    FrameClock clock;
    clock.start(10, 100.0);  // frames due at 100.1, 100.2, ...
    struct Tick {
        double at;
        int due;
    };
    const Tick ticks[] = {
        {100.05, 0}, {100.10, 1}, {100.15, 0},
        {100.26, 1}, {100.47, 2},  // one tick came late: two frames
        {100.50, 1}, {100.55, 0},
    };
    for (const Tick& t : ticks) EXPECT_EQ(clock.framesDue(t.at), t.due) << t.at;
}

TEST(FrameClock, ALongStallIsNotRepaidInFull) {
    FrameClock clock;
    clock.start(25, 0.0);
    EXPECT_EQ(clock.framesDue(10.0, 4), 4);  // 250 frames late
    EXPECT_EQ(clock.framesDue(10.01), 0);    // counting starts anew
    EXPECT_EQ(clock.framesDue(10.04), 1);
}

TEST(FrameClock, ImpossibleRatesFallBackAndTimerStaysAboveTheFloor) {
    const double rates[] = {0, -5, 1e9, std::nan("")};
    for (double rate : rates) {
        FrameClock clock;
        clock.start(rate, 0.0);
        EXPECT_EQ(clock.framesDue(1.0 / 12 + 1e-9), 1) << rate;
        EXPECT_EQ(clock.timerMilliseconds(), 41u) << rate;
    }
    FrameClock fast;
    fast.start(120, 0.0);
    EXPECT_EQ(fast.timerMilliseconds(), 10u);
}

}  // namespace
}  // namespace flashctl
