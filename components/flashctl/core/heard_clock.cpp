#include "heard_clock.h"

#include <algorithm>
#include <cmath>

namespace flashctl {
namespace {

// Each reading moves the clock a part of the way to it, at most this many
// readings' average: enough to follow a device whose rate is a little off,
// little enough that the steps of single readings average out over a second
// or so of ticks. The first readings are simply averaged, so that the clock
// settles within a few.
constexpr int kAveraged = 16;
// A reading further off than this (seconds) is news, not noise: the device
// stalled, skipped or started over, and the clock jumps to it.
constexpr double kJumpSeconds = 0.1;

}  // namespace

void HeardClock::reset() {
    started_ = false;
    told_ = 0;
}

void HeardClock::follow(uint64_t reading, double nowSeconds) {
    const double read = double(reading);
    if (started_) {
        const double expected = position_ + (nowSeconds - time_) * rate_;
        const double off = read - expected;
        if (std::abs(off) > kJumpSeconds * rate_) {
            position_ = read;
            readings_ = 1;
        } else {
            readings_ = std::min(readings_ + 1, kAveraged);
            position_ = expected + off / readings_;
        }
    } else {
        position_ = read;
        readings_ = 1;
        started_ = true;
    }
    time_ = nowSeconds;
}

uint64_t HeardClock::at(double nowSeconds) {
    if (!started_) return told_;
    const double since = std::clamp(nowSeconds - time_, 0.0, kHoldSeconds);
    told_ = std::max(told_, uint64_t(std::max(0.0, position_ + since * rate_)));
    return told_;
}

}  // namespace flashctl
