#include "frame_clock.h"

#include <algorithm>
#include <cmath>

namespace flashctl {

void FrameClock::start(double framesPerSecond, double nowSeconds) {
    // Rates outside what a movie header can hold fall back to 12 frames a second.
    if (!(framesPerSecond > 0.01 && framesPerSecond <= 1000)) framesPerSecond = 12;
    period_ = 1.0 / framesPerSecond;
    next_ = nowSeconds + period_;
}

int FrameClock::framesDue(double nowSeconds, int maxCatchUp) {
    const double early = next_ - period_ / 2;
    if (nowSeconds < early) return 0;
    const double late = std::floor((nowSeconds - early) / period_) + 1;
    if (late > maxCatchUp) {
        next_ = nowSeconds + period_;
        return maxCatchUp;
    }
    next_ += late * period_;
    return int(late);
}

unsigned FrameClock::timerMilliseconds() const {
    // Each tick wakes the program and costs the window system a message:
    // one a frame, never below the system's 10 ms timer floor.
    return unsigned(std::max(10.0, std::floor(period_ * 1000)));
}

}  // namespace flashctl
