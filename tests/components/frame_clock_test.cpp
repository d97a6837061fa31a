#include "frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        {100.04, 0}, {100.07, 1},               // a tick a little early shows its frame
        {100.10, 0}, {100.19, 1}, {100.40, 2},  // one tick came late: two frames
        {100.50, 1}, {100.53, 0},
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

// A timer a little faster than the frames (its period rounded down to whole
// milliseconds) keeps the movie at its rate, a frame a tick.
TEST(FrameClock, ATimerOfWholeMillisecondsKeepsTheRate) {
    FrameClock clock;
    clock.start(24, 0.0);
    const unsigned ms = clock.timerMilliseconds();
    EXPECT_EQ(ms, 41u);
    int frames = 0, most = 0;
    for (int tick = 1; tick <= 24 * 60; ++tick) {
        const int due = clock.framesDue(tick * ms / 1000.0);
        frames += due;
        most = std::max(most, due);
    }
    EXPECT_EQ(most, 1);
    EXPECT_NEAR(frames, 24 * 60 * ms / 1000.0 * 24, 1);
}

TEST(FrameClock, ImpossibleRatesFallBackAndTimerStaysAboveTheFloor) {
    const double rates[] = {0, -5, 1e9, std::nan("")};
    for (double rate : rates) {
        FrameClock clock;
        clock.start(rate, 0.0);
        EXPECT_EQ(clock.framesDue(1.0 / 12 + 1e-9), 1) << rate;
        EXPECT_EQ(clock.timerMilliseconds(), 83u) << rate;
    }
    FrameClock fast;
    fast.start(120, 0.0);
    EXPECT_EQ(fast.timerMilliseconds(), 10u);
}

}  // namespace
}  // namespace flashctl
