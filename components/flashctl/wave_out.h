// A waveOut device owned by one object: closing it hands every queued buffer
// back, unprepares the buffers it prepared and closes the device, in the
// order waveOut requires, whatever failed on the way.
#pragma once

#include <windows.h>
// clang-format off
#include <mmsystem.h>
// clang-format on

#include <vector>

namespace flashctl {

class WaveOut {
public:
    WaveOut() = default;
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;
    ~WaveOut() { close(); }

    // Opens the default device, which signals doneEvent as it finishes each
    // buffer. False when there is no device for the format.
    bool open(const WAVEFORMATEX& format, HANDLE doneEvent);
    // Prepares a buffer for writing; it stays prepared until close().
    bool prepare(WAVEHDR& header);
    void close();

    HWAVEOUT get() const { return device_; }
    explicit operator bool() const { return device_ != nullptr; }

private:
    HWAVEOUT device_ = nullptr;
    std::vector<WAVEHDR*> prepared_;
};

}  // namespace flashctl
