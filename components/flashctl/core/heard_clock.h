// The position of the sound the listener hears, smoothed. A sound device
// tells where it plays in steps (the blocks its mixer takes, the buffers it
// hands back), so single readings stray tens of milliseconds either side of
// the true position, which itself moves at the sample rate. This clock runs
// at that rate and follows the readings' average, so that frames shown by
// it come at an even pace and the next one's time can be foreseen.
#pragma once

#include <cstdint>

namespace flashctl {

class HeardClock {
public:
    explicit HeardClock(double samplesPerSecond) : rate_(samplesPerSecond) {}

    // Forgets the readings: the next one is taken as it is.
    void reset();

    // Takes a reading of the device: the position heard at nowSeconds.
    void follow(uint64_t reading, double nowSeconds);
    // The clock's position at nowSeconds, never less than an earlier answer:
    // run on from the last reading, but no further than kHoldSeconds after
    // it, so that a device that stops telling does not take the clock on.
    uint64_t at(double nowSeconds);
    static constexpr double kHoldSeconds = 0.15;

private:
    double rate_;
    bool started_ = false;
    double position_ = 0;  // the clock's position at time_
    double time_ = 0;
    int readings_ = 0;   // averaged since the clock started or jumped
    uint64_t told_ = 0;  // the last answer
};

}  // namespace flashctl
