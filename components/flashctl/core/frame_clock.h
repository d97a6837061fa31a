// Keeps a movie at its frame rate on a coarse timer: each tick asks how many
// frames are due by the clock, so late timer messages do not slow the movie.
// The timer ticks once a frame; a tick that comes a little early (timers
// round to the system's clock tick) still shows its frame.
#pragma once

namespace flashctl {

class FrameClock {
public:
    // Starts counting from now; the first frame is due one frame period later.
    void start(double framesPerSecond, double nowSeconds);

    // How many frames to advance at nowSeconds: 0 until half a period before
    // the next frame is due, more than 1 when ticks came late. After a long stall (more than
    // maxCatchUp frames late) it returns maxCatchUp and starts counting anew
    // instead of racing through the missed frames.
    int framesDue(double nowSeconds, int maxCatchUp = 4);

    // The timer's period in milliseconds: one frame's.
    unsigned timerMilliseconds() const;

private:
    double period_ = 1.0 / 12;
    double next_ = 0;
};

}  // namespace flashctl
