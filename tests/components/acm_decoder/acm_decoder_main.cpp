// Checks the control's MP3 decoder over the system's ACM codec against an
// independent decoder: each case is an MP3 file made by lame and the PCM
// that ffmpeg decoded from it (both written by run-control-host). The
// decoders differ in rounding and in their first samples, so the check is
// on how closely the signals agree once aligned, not on bytes. Exits
// non-zero when a check fails. Usage:
//   flashctl_acm_decoder_test CASE.mp3 CASE.raw CHANNELS [CASE.mp3 CASE.raw CHANNELS]...
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "acm_mp3_decoder.h"
#include "audio/mp3_frame.h"

namespace {

int g_failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failures;
}

std::vector<uint8_t> readFile(const wchar_t* path) {
    std::vector<uint8_t> bytes;
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(f, &size) && size.QuadPart < (64 << 20)) {
        bytes.resize(size_t(size.QuadPart));
        DWORD got = 0;
        if (!ReadFile(f, bytes.data(), DWORD(bytes.size()), &got, nullptr)) got = 0;
        bytes.resize(got);
    }
    CloseHandle(f);
    return bytes;
}

std::vector<int16_t> asSamples(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

struct Decoded {
    bool ok = false;
    int rate = 0;
    std::vector<int16_t> pcm;
};

// Decodes the bytes handed over in pieces of the given sizes, in turn.
Decoded decodeInPieces(const std::vector<uint8_t>& mp3, int rate, int channels,
                       const std::vector<size_t>& pieces) {
    Decoded out;
    auto decoder = flashctl::makeAcmMp3Decoder(rate, channels);
    if (!decoder) return out;
    out.ok = true;
    size_t at = 0;
    for (size_t i = 0; at < mp3.size(); ++i) {
        const size_t n = std::min(pieces[i % pieces.size()], mp3.size() - at);
        out.ok &= decoder->decode({mp3.data() + at, n}, out.pcm);
        at += n;
    }
    out.rate = decoder->sampleRate();
    return out;
}

// How well b matches a once shifted by the best lag (in sample frames, found
// within a frame and a half): the correlation and the residual's level
// against a's, in dB.
struct Agreement {
    int lag = 0;
    double correlation = 0;
    double residualDb = 0;
};

Agreement agreement(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int channels) {
    Agreement best;
    best.correlation = -2;
    const long frames = long(std::min(a.size(), b.size()) / size_t(channels));
    for (int lag = -1728; lag <= 1728; ++lag) {
        double ab = 0, aa = 0, bb = 0, diff = 0;
        for (long f = 2000; f + 2000 < frames; f += 3) {
            const long g = f + lag;
            for (int c = 0; c < channels; ++c) {
                const double x = a[size_t(f * channels + c)];
                const double y = b[size_t(g * channels + c)];
                ab += x * y;
                aa += x * x;
                bb += y * y;
                diff += (x - y) * (x - y);
            }
        }
        const double r = (aa > 0 && bb > 0) ? ab / std::sqrt(aa * bb) : 0;
        if (r > best.correlation) {
            best = {lag, r, 10 * std::log10((diff + 1e-9) / (aa + 1e-9))};
        }
    }
    return best;
}

std::string describe(const char* what, const Agreement& a) {
    char text[200];
    std::snprintf(text, sizeof(text), "%s (lag %d, correlation %.5f, residual %.1f dB)", what,
                  a.lag, a.correlation, a.residualDb);
    return text;
}

void runCase(const wchar_t* mp3Path, const wchar_t* rawPath, int channels) {
    const std::vector<uint8_t> mp3 = readFile(mp3Path);
    const std::vector<int16_t> reference = asSamples(readFile(rawPath));
    char name[300];
    std::snprintf(name, sizeof(name), "%ls", mp3Path);
    std::printf("== %s\n", name);
    const auto first = audio::readMp3FrameHeader(mp3);
    if (!first || reference.empty()) {
        check(false, "the case's files are readable and begin with an MP3 frame");
        return;
    }

    const Decoded whole = decodeInPieces(mp3, first->sampleRate, channels, {mp3.size()});
    check(whole.ok && whole.rate == first->sampleRate, "the codec decodes at the frames' rate");
    const size_t frames = whole.pcm.size() / size_t(channels);
    const size_t expected = reference.size() / size_t(channels);
    check(frames + 1152 >= expected && frames <= expected + 2 * 1152,
          "every frame is decoded (" + std::to_string(frames) + " sample frames, ffmpeg " +
              std::to_string(expected) + ")");
    const Agreement a = agreement(reference, whole.pcm, channels);
    check(a.correlation > 0.999 && a.residualDb < -40,
          describe("the samples agree with ffmpeg's", a));

    const Decoded pieces = decodeInPieces(mp3, first->sampleRate, channels, {1, 7, 100, 417, 3});
    check(pieces.ok && pieces.pcm == whole.pcm,
          "bytes handed over in pieces cut anywhere decode the same");

    // Handed one frame at a time, the codec may keep a frame until the next
    // comes: what came out plus what it says it holds is every frame given.
    {
        auto decoder = flashctl::makeAcmMp3Decoder(first->sampleRate, channels);
        size_t given = 0, out = 0, at = 0;
        bool accounted = decoder != nullptr;
        for (int i = 0; i < 8 && decoder; ++i) {
            const auto frame = audio::readMp3FrameHeader({mp3.data() + at, mp3.size() - at});
            if (!frame) break;
            std::vector<int16_t> pcm;
            accounted &= decoder->decode({mp3.data() + at, frame->frameBytes}, pcm);
            given += size_t(frame->samplesPerFrame);
            out += pcm.size() / size_t(channels);
            accounted &= out + decoder->samplesHeld() == given;
            at += frame->frameBytes;
        }
        check(accounted, "frames handed over one at a time come out or are counted as held");
    }

    // Bytes that begin no frame, before the first and between two frames.
    std::vector<uint8_t> junked;
    junked.reserve(mp3.size() + 64);
    junked.resize(37, 0x5A);
    const auto firstEnd = mp3.begin() + ptrdiff_t(first->frameBytes);
    junked.insert(junked.end(), mp3.begin(), firstEnd);
    for (uint8_t b : {0x00, 0x11, 0xFF, 0x22}) junked.push_back(b);
    junked.insert(junked.end(), firstEnd, mp3.end());
    const Decoded skipped = decodeInPieces(junked, first->sampleRate, channels, {500});
    check(skipped.ok && skipped.pcm == whole.pcm, "bytes that begin no frame are skipped");

    // A frame whose audio data is damaged, and a last frame cut short.
    std::vector<uint8_t> damaged = mp3;
    const size_t middle = mp3.size() / 2;
    for (size_t i = middle; i < middle + 64 && i < damaged.size(); ++i) damaged[i] ^= 0x5B;
    damaged.resize(damaged.size() - 10);
    const Decoded survived = decodeInPieces(damaged, first->sampleRate, channels, {1000});
    const size_t survivedFrames = survived.pcm.size() / size_t(channels);
    // The damaged bytes spoil their frame and every later frame whose main data the bit
    // reservoir reaches back into, and the codec may drop half a frame around each gap; a
    // few frames either way, never the stream.
    check(survived.ok && survivedFrames + 8 * 1152 >= frames && survivedFrames <= frames,
          "damage costs a few frames, not the stream (" + std::to_string(survivedFrames) + " of " +
              std::to_string(frames) + " sample frames" +
              (survived.ok ? ")" : ", the codec failed)"));

    // reset() forgets what was half fed, and the stream decodes from the start again.
    auto decoder = flashctl::makeAcmMp3Decoder(first->sampleRate, channels);
    std::vector<int16_t> discarded, again;
    bool ok = decoder && decoder->decode({mp3.data(), mp3.size() / 3 + 5}, discarded);
    if (decoder) {
        decoder->reset();
        ok = ok && decoder->decode(mp3, again);
    }
    check(ok && again == whole.pcm, "after reset the stream decodes as from new");

    // A sound declared with the other channel count plays in the declared one.
    const int other = 3 - channels;
    const Decoded remixed = decodeInPieces(mp3, first->sampleRate, other, {mp3.size()});
    check(remixed.ok && remixed.pcm.size() / size_t(other) == frames,
          "a sound declared " + std::string(other == 1 ? "mono" : "stereo") +
              " comes out with that many channels");
}

}  // namespace

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::fprintf(stderr, "usage: %ls CASE.mp3 CASE.raw CHANNELS...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 2 < argc; i += 3) runCase(argv[i], argv[i + 1], _wtoi(argv[i + 2]));
    check(!flashctl::makeAcmMp3Decoder(44100, 3), "three channels are refused");
    std::printf("%s: %d failed\n", g_failures ? "FAILED" : "PASSED", g_failures);
    return g_failures ? 1 : 0;
}
