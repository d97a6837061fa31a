#include "sound_checks.h"

#include <ocidl.h>
#include <ole2.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "checks.h"
#include "context_menu.h"
#include "control_client.h"
#include "fixture_movie.h"
#include "paced_sink.h"
#include "sound_movie.h"
#include "test_container.h"
#include "tone_analysis.h"

namespace host {
namespace {

using namespace soundtest;
using flashctl::kCommandPlay;
using flashctl::kCommandRewind;

constexpr double kSamplesPerMs = kCaptureRate / 1000.0;
// The picture and the sound heard may differ by this much...
constexpr double kMostOffsetMs = 50;
// ...at nearly every frame change: on a busy machine the window thread is
// sometimes woken late, which draws one frame late without the picture
// drifting from the sound. Drift shows in the mean, a stall in the worst.
constexpr double kShareWithinMostOffset = 0.9;
constexpr double kMostMeanOffsetMs = 25;
constexpr double kWorstOffsetMs = 100;
// Sound still on its way through the device's queues when it is told to
// stop: ours (at most 140 ms), then Wine's and the capture's.
constexpr double kStopLatencyMs = 300;
constexpr double kToneLevelFound = 0.15;  // the tones play at 0.4
constexpr double kSilence = 0.01;

size_t ms(double milliseconds) {
    return size_t(milliseconds * kSamplesPerMs);
}

double toMs(double samples) {
    return samples / kSamplesPerMs;
}

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
    char text[300];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof(text), pattern, args);
    va_end(args);
    return text;
}

// What the picture showed and how much sound had been heard, at one moment.
struct Poll {
    long frame = 0;
    size_t heard = 0;  // sample frames in the capture
};

// A control playing in a container, and the capture of what it plays.
class Listener {
public:
    explicit Listener(const std::wstring& capturePath)
        : capture_(capturePath), container_(400, 300) {
        if (FAILED(CoCreateInstance(kControlClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    &object_)))
            return;
        object_->SetClientSite(&container_);
        const RECT area = container_.client();
        object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container_, 0, container_.hwnd(),
                        &area);
        object_->QueryInterface(IID_IDispatch, &dispatch_);
        ComPtr<IOleInPlaceObject> inPlace;
        object_->QueryInterface(IID_IOleInPlaceObject, &inPlace);
        if (inPlace.Get()) inPlace->GetWindow(&window_);
    }
    ~Listener() { close(); }

    bool ready() const { return dispatch_.Get() && window_; }
    Control control() const { return Control(dispatch_.Get()); }

    void close() {
        if (!object_.Get()) return;
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_.Reset();
    }

    // Runs a menu command as the right-click menu does.
    void command(UINT id) { SendMessageW(window_, WM_COMMAND, id, 0); }

    size_t heard() const {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(capture_.c_str(), GetFileExInfoStandard, &data)) return 0;
        return size_t((uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow) / 4);
    }

    // Dispatches messages for a while, noting the frame shown and the sound
    // heard every couple of milliseconds.
    std::vector<Poll> play(DWORD milliseconds) {
        std::vector<Poll> polls;
        const DWORD end = GetTickCount() + milliseconds;
        MSG msg;
        while (int(end - GetTickCount()) > 0) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (dispatch_.Get()) polls.push_back({control().number(L"CurrentFrame"), heard()});
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
        return polls;
    }

    // The left channel of the capture from sample frame `from` on.
    std::vector<int16_t> captured(size_t from) const {
        std::vector<int16_t> out;
        HANDLE f = CreateFileW(capture_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return out;
        LARGE_INTEGER at{};
        at.QuadPart = LONGLONG(from) * 4;
        LARGE_INTEGER size{};
        if (GetFileSizeEx(f, &size) && size.QuadPart > at.QuadPart &&
            SetFilePointerEx(f, at, nullptr, FILE_BEGIN)) {
            std::vector<uint8_t> bytes(size_t(size.QuadPart - at.QuadPart));
            DWORD got = 0;
            if (ReadFile(f, bytes.data(), DWORD(bytes.size()), &got, nullptr)) {
                bytes.resize(got);
                out = leftChannel(bytes);
            }
        }
        CloseHandle(f);
        return out;
    }

private:
    std::wstring capture_;
    TestContainer container_;
    ComPtr<IOleObject> object_;
    ComPtr<IDispatch> dispatch_;
    HWND window_ = nullptr;
};

// Where each frame's sound begins in the capture, from the tones' starts: a
// tone starts with the frame kFramesPerTone times its index.
class FrameSound {
public:
    // toneStarts: the first sample of each tone, and where the last one ends.
    explicit FrameSound(std::vector<double> toneStarts) : starts_(std::move(toneStarts)) {}
    bool covers(long frame) const {
        return frame >= 0 && size_t(frame / kFramesPerTone) + 1 < starts_.size();
    }
    double start(long frame) const {
        const size_t tone = size_t(frame / kFramesPerTone);
        const double into = double(frame % kFramesPerTone) / kFramesPerTone;
        return starts_[tone] + into * (starts_[tone + 1] - starts_[tone]);
    }

private:
    std::vector<double> starts_;
};

// How far the picture was from the sound each time it changed frame: the
// sound heard then (midway between the two polls around the change) against
// where the new frame's sound begins. Positive: the picture came late. The
// sound "heard" is what the device was told was played: the capture plus
// what waits in the sink's FIFO, which a real card would count as queued.
std::vector<double> pictureOffsetsMs(const std::vector<Poll>& polls, const FrameSound& sound) {
    std::vector<double> offsets;
    for (size_t i = 1; i < polls.size(); ++i) {
        const Poll& before = polls[i - 1];
        const Poll& after = polls[i];
        if (after.frame == before.frame || !sound.covers(after.frame) || after.frame == 0) continue;
        const double heard = (double(before.heard) + double(after.heard)) / 2 +
                             double(kSinkPipeBytes / kSinkBytesPerFrame);
        offsets.push_back(toMs(heard - sound.start(after.frame)));
    }
    return offsets;
}

void checkOffsets(const std::vector<double>& offsets, const char* when) {
    if (offsets.empty()) {
        check(false, format("the picture follows the sound heard %s (no frame changes)", when));
        return;
    }
    const auto [least, most] = std::minmax_element(offsets.begin(), offsets.end());
    double sum = 0;
    size_t within = 0;
    for (double o : offsets) {
        sum += o;
        if (std::abs(o) <= kMostOffsetMs) ++within;
    }
    const double mean = sum / double(offsets.size());
    const double share = double(within) / double(offsets.size());
    check(offsets.size() >= 10 && share >= kShareWithinMostOffset &&
              std::abs(mean) <= kMostMeanOffsetMs && std::max(-*least, *most) <= kWorstOffsetMs,
          format("the picture follows the sound heard %s (%d frame changes, %.0f%% within "
                 "%.0f ms, from %+.1f to %+.1f ms, mean %+.1f ms)",
                 when, int(offsets.size()), 100 * share, kMostOffsetMs, *least, *most, mean));
}

// The stream's tone runs in a capture, long ones only (not the blurred
// moments where one tone gives way to the next).
std::vector<ToneRun> streamTones(const std::vector<int16_t>& samples) {
    std::vector<ToneRun> tones;
    for (const ToneRun& r : toneRuns(samples, kToneHz, kToneLevelFound))
        if (r.hz != 0 && r.end - r.start >= ms(100)) tones.push_back(r);
    return tones;
}

// The first full playing: every tone in order and of its length, the beeps
// during the tones their frames fall in, and the picture in step.
void checkWholePlaying(Listener& listener) {
    const size_t from = listener.heard();
    Control control = listener.control();
    control.putBool(L"Loop", false);
    control.call(L"Play");
    const std::vector<Poll> polls = listener.play(DWORD(1000 * std::size(kToneHz)) + 1200);
    check(control.number(L"IsPlaying") == 0 &&
              control.number(L"CurrentFrame") == control.number(L"TotalFrames") - 1,
          "the movie plays to its last frame");

    const std::vector<int16_t> samples = listener.captured(from);
    const std::vector<ToneRun> tones = streamTones(samples);
    bool inOrder = tones.size() == std::size(kToneHz);
    for (size_t i = 0; inOrder && i < tones.size(); ++i) inOrder = tones[i].hz == kToneHz[i];
    check(inOrder, format("the stream's %d tones are heard in order, none missing (%d heard)",
                          int(std::size(kToneHz)), int(tones.size())));
    if (!inOrder) return;
    bool fullLength = true;
    for (size_t i = 0; i < tones.size(); ++i) {
        const double length = toMs(double(tones[i].end - tones[i].start));
        // The first and last tones fade in and out through the codec.
        const double shortest = (i == 0 || i + 1 == tones.size()) ? 950 : 980;
        if (length < shortest || length > 1020) {
            fullLength = false;
            std::printf("     tone %d Hz lasts %.0f ms\n", tones[i].hz, length);
        }
    }
    check(fullLength, "each tone lasts its second: nothing of the stream is lost or repeated");

    std::vector<double> starts;
    for (const ToneRun& r : tones) starts.push_back(double(from + r.start));
    starts.push_back(double(from + tones.back().end));
    const FrameSound sound(starts);

    // An event sound starts when its frame is shown, and is mixed behind the
    // sound already queued: it comes a little after its frame's stream sound.
    const std::vector<ToneRun> beeps =
        runsOf(toneRuns(samples, {&kBeepHz, 1}, 0.1), kBeepHz, ms(kBeepMs - 20));
    bool beepsRight = beeps.size() == std::size(kBeepFrames);
    for (size_t i = 0; beepsRight && i < beeps.size(); ++i) {
        const double lateMs = toMs(double(from + beeps[i].start) - sound.start(kBeepFrames[i]));
        const double lengthMs = toMs(double(beeps[i].end - beeps[i].start));
        std::printf("     beep %d: %.0f ms long, %+.0f ms from its frame's stream sound\n", int(i),
                    lengthMs, lateMs);
        beepsRight =
            lateMs > -kMostOffsetMs && lateMs < kStopLatencyMs && std::abs(lengthMs - kBeepMs) < 20;
    }
    check(beepsRight, "the event sound is heard whole, once for each frame that starts it");

    checkOffsets(pictureOffsetsMs(polls, sound), "over the whole stream");
}

// Plays from the start for a while, returns the capture position then.
size_t playFor(Listener& listener, DWORD milliseconds) {
    listener.control().putBool(L"Loop", true);
    listener.command(kCommandRewind);
    listener.command(kCommandPlay);
    listener.play(milliseconds);
    return listener.heard();
}

bool silentAfter(Listener& listener, size_t from) {
    const std::vector<int16_t> after = listener.captured(from + ms(kStopLatencyMs));
    return peakLevel(after) < kSilence;
}

void checkStopsAndRewind(Listener& listener, const std::wstring& silentMovie) {
    // Play turned off in the menu.
    size_t at = playFor(listener, 1500);
    listener.command(kCommandPlay);
    listener.play(800);
    check(listener.control().number(L"IsPlaying") == 0 && silentAfter(listener, at),
          "turning Play off in the menu silences the movie");

    // Rewind and Play: the stream starts again from its first tone, and the
    // picture with it.
    at = listener.heard();
    listener.command(kCommandRewind);
    listener.command(kCommandPlay);
    const std::vector<Poll> polls = listener.play(2600);
    const std::vector<ToneRun> tones = streamTones(listener.captured(at));
    const bool restarted = tones.size() >= 2 && tones[0].hz == kToneHz[0] &&
                           tones[1].hz == kToneHz[1] &&
                           toMs(double(tones[0].start)) < kStopLatencyMs;
    check(restarted, "after Rewind the stream starts again from its first tone");
    if (restarted) {
        const double first = double(at + tones[0].start), second = double(at + tones[1].start);
        const FrameSound sound({first, second, second + (second - first)});
        std::vector<Poll> restartPolls;
        for (const Poll& p : polls)
            if (p.frame < 2 * kFramesPerTone) restartPolls.push_back(p);
        checkOffsets(pictureOffsetsMs(restartPolls, sound), "after Rewind");
    }

    // Another movie put while the sound plays.
    at = listener.heard();
    listener.control().putText(L"Movie", silentMovie);
    listener.play(800);
    check(silentAfter(listener, at), "putting another movie stops the sound of the one before");
}

void checkCloseSilences(const std::wstring& soundMovie, const std::wstring& capturePath) {
    Listener listener(capturePath);
    listener.control().putText(L"Movie", soundMovie);
    listener.play(1200);
    const size_t at = listener.heard();
    listener.close();
    pumpMessages(800);
    check(silentAfter(listener, at), "closing the control stops its sound");
}

}  // namespace

void runSoundChecks(const std::wstring& soundMovie, const std::wstring& capturePath) {
    const std::wstring silentMovie = soundMovie + L".silent.swf";
    writeFile(silentMovie, backgroundMovie(200, 100, 10, 0x0000FF, 12));
    {
        Listener listener(capturePath);
        check(listener.ready(), "the control plays in a container");
        if (!listener.ready()) return;
        Control control = listener.control();
        control.putBool(L"Playing", false);
        check(SUCCEEDED(control.putText(L"Movie", soundMovie)) &&
                  control.number(L"TotalFrames") >= kFramesPerTone * long(std::size(kToneHz)),
              "the sound test's movie loads");
        checkWholePlaying(listener);
        checkStopsAndRewind(listener, silentMovie);
    }
    checkCloseSilences(soundMovie, capturePath);
    DeleteFileW(silentMovie.c_str());
}

void checkSoundlessPlayback(const std::wstring& soundMovie) {
    Listener listener(L"");
    if (!listener.ready()) {
        check(false, "the control plays in a container");
        return;
    }
    Control control = listener.control();
    control.putText(L"Movie", soundMovie);
    const DWORD start = GetTickCount();
    listener.play(1500);
    const double seconds = (GetTickCount() - start) / 1000.0;
    const double frames = double(control.number(L"CurrentFrame"));
    check(std::abs(frames - seconds * kFramesPerSecond) <= 3,
          format("without a sound device the movie plays at its frame rate (%.0f frames in %.1f s)",
                 frames, seconds));
}

}  // namespace host
