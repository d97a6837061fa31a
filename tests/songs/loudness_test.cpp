// A song's listening level: loudness measured as BS.1770 defines it, quiet
// songs raised to the target, peaks held under the ceiling without touching
// the music around them, silence left alone.
#include "songs/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace songs {
namespace {

StereoSamples sine(double hz, double left, double right, double seconds) {
    StereoSamples s;
    const auto frames = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < frames; ++i) {
        const double v = std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate);
        s.interleaved.push_back(static_cast<float>(left * v));
        s.interleaved.push_back(static_cast<float>(right * v));
    }
    return s;
}

double peakDb(const StereoSamples& s) {
    double peak = 0;
    for (float v : s.interleaved) peak = std::max(peak, static_cast<double>(std::abs(v)));
    return 20 * std::log10(peak);
}

TEST(Loudness, MeasuresTheStandardsReferenceTone) {
    // BS.1770: a full-scale 997 Hz sine in one channel reads -3.01 LKFS; in
    // both channels, 3 dB more. A pause under the gate counts for nothing
    // (only the blocks that straddle its edge lower the figure a little).
    EXPECT_NEAR(integratedLoudness(sine(997, 1, 0, 3)), -3.01, 0.05);
    EXPECT_NEAR(integratedLoudness(sine(997, 1, 1, 3)), 0.0, 0.05);
    StereoSamples paused = sine(997, 0.1, 0.1, 3);
    paused.interleaved.resize(paused.interleaved.size() * 2, 0.0f);
    EXPECT_NEAR(integratedLoudness(paused), -20.0, 0.3);
    // The weighting: the lowest rumble counts for much less than the middle.
    EXPECT_LT(integratedLoudness(sine(20, 1, 1, 3)), -10.0);
}

TEST(Loudness, RaisesAQuietSongToTheTargetKeepingItsBalance) {
    StereoSamples s = sine(440, 0.02, 0.01, 4);
    const StereoSamples before = s;
    levelLoudness(s, {-15, -1.5, 6});
    EXPECT_NEAR(integratedLoudness(s), -15.0, 0.05);
    EXPECT_LE(peakDb(s), -1.5);
    // One gain for everything: the channels keep their ratio, sample by sample.
    const double gain = s.interleaved[1000] / before.interleaved[1000];
    for (size_t i = 0; i < s.interleaved.size(); i += 97) {
        EXPECT_NEAR(s.interleaved[i], before.interleaved[i] * gain, 1e-5) << i;
    }
}

TEST(Loudness, HoldsPeaksUnderTheCeilingAndLeavesTheRestAlone) {
    // A quiet tone with two loud clicks: the clicks are limited, the tone a
    // quarter of a second away from them is only scaled.
    StereoSamples s = sine(440, 0.05, 0.05, 4);
    for (size_t at : {size_t(44100), size_t(3 * 44100)}) {
        for (size_t i = at; i < at + 40; ++i)
            s.interleaved[2 * i] = s.interleaved[2 * i + 1] = 0.9f;
    }
    const StereoSamples before = s;
    levelLoudness(s, {-15, -1.5, 12});
    EXPECT_LE(peakDb(s), -1.5);
    EXPECT_NEAR(peakDb(s), -1.5, 0.01);
    const size_t quiet = 2 * 44100;
    const double gain = s.interleaved[2 * quiet + 10] / before.interleaved[2 * quiet + 10];
    EXPECT_GT(gain, 1.0);
    for (size_t i = quiet - 11025; i < quiet + 11025; ++i) {
        ASSERT_NEAR(s.interleaved[2 * i], before.interleaved[2 * i] * gain, 1e-4) << i;
    }
    // With little limiting allowed, the song stays quieter instead.
    StereoSamples gentle = before;
    levelLoudness(gentle, {-15, -1.5, 1});
    EXPECT_LT(integratedLoudness(gentle), integratedLoudness(s) - 5);
    EXPECT_LE(peakDb(gentle), -1.5);
}

TEST(Loudness, LeavesSilenceAndTooShortSoundsAlone) {
    StereoSamples silent;
    silent.interleaved.assign(44100 * 2, 0.0f);
    const StereoSamples brief = sine(440, 0.01, 0.01, 0.2);
    for (StereoSamples s : {silent, brief}) {
        const StereoSamples before = s;
        levelLoudness(s);
        EXPECT_EQ(s.interleaved, before.interleaved);
    }
}

}  // namespace
}  // namespace songs
