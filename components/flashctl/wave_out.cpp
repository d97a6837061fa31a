#include "wave_out.h"

namespace flashctl {

bool WaveOut::open(const WAVEFORMATEX& format, HANDLE doneEvent) {
    close();
    // An event rather than a callback function: a waveOut callback may not
    // call waveOut itself, and an event cannot call into freed memory.
    if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(doneEvent), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        return false;
    }
    return true;
}

bool WaveOut::prepare(WAVEHDR& header) {
    if (!device_) return false;
    prepared_.reserve(prepared_.size() + 1);
    if (waveOutPrepareHeader(device_, &header, sizeof(header)) != MMSYSERR_NOERROR) return false;
    prepared_.push_back(&header);
    return true;
}

void WaveOut::close() {
    if (!device_) return;
    // Reset hands every queued buffer back, so that they can be unprepared.
    waveOutReset(device_);
    for (WAVEHDR* header : prepared_) waveOutUnprepareHeader(device_, header, sizeof(*header));
    prepared_.clear();
    waveOutClose(device_);
    device_ = nullptr;
}

}  // namespace flashctl
