// What the sound test's stand-in for a sound card holds on the way: shared by
// the sink and the checks that compare the picture with what it captured.
#pragma once

namespace soundtest {

constexpr int kSinkBytesPerFrame = 4;  // 16-bit stereo

// The sink's FIFO: the smallest pipe buffer Linux allows (a page). ALSA's
// file plugin counts what it wrote there as played, so a device position
// runs this far ahead of what the capture has heard; a bigger pipe would
// hold more such sound.
constexpr int kSinkPipeBytes = 4096;

}  // namespace soundtest
