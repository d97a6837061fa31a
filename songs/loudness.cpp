#include "songs/loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace songs {

namespace {

// A second-order filter section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// BS.1770's K-weighting at our sample rate: a high shelf of about +4 dB for
// the head's effect, then a high-pass that ignores the lowest rumble. The
// standard gives coefficients for 48 kHz only; these are its analogue
// prototypes taken through the bilinear transform, as libebur128 does.
Biquad highShelf() {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / kSampleRate);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPass() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / kSampleRate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufsOf(double meanSquare) {
    return -0.691 + 10 * std::log10(meanSquare);
}

// out[i] = the smallest of values[i .. i + window], by a monotonic queue.
std::vector<double> minimumAhead(const std::vector<double>& values, size_t window) {
    std::vector<double> out(values.size());
    std::deque<size_t> queue;  // indices whose values increase from front to back
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        for (; next < values.size() && next <= i + window; ++next) {
            while (!queue.empty() && values[queue.back()] >= values[next]) queue.pop_back();
            queue.push_back(next);
        }
        while (queue.front() < i) queue.pop_front();
        out[i] = values[queue.front()];
    }
    return out;
}

// The limiter's gain for each sample frame: at most `needed` wherever a
// frame needs it, lowered smoothly over the look-ahead before a peak and
// let back up slowly after it, so that it does not click or buzz.
std::vector<double> limiterGain(const std::vector<double>& needed) {
    constexpr double kLookAheadSeconds = 0.005;
    constexpr double kReleaseSeconds = 0.08;
    const auto lookAhead = static_cast<size_t>(kLookAheadSeconds * kSampleRate);
    const std::vector<double> ahead = minimumAhead(needed, lookAhead);
    // The mean of the last lookAhead values of `ahead`: each of them is at
    // most the need of any frame up to lookAhead later, so their mean is too.
    std::vector<double> gain(needed.size());
    double sum = ahead.empty() ? 0 : ahead[0] * static_cast<double>(lookAhead);
    const double release = 1 - std::exp(-1 / (kReleaseSeconds * kSampleRate));
    double held = 1;
    for (size_t i = 0; i < needed.size(); ++i) {
        sum += ahead[i] - (i >= lookAhead ? ahead[i - lookAhead] : ahead[0]);
        const double smooth = std::min(1.0, sum / static_cast<double>(lookAhead));
        held = smooth < held ? smooth : held + (smooth - held) * release;
        gain[i] = held;
    }
    return gain;
}

}  // namespace

double integratedLoudness(const StereoSamples& samples) {
    constexpr size_t kBlock = kSampleRate * 4 / 10;  // 400 ms
    constexpr size_t kStep = kBlock / 4;             // blocks overlap by 75 %
    const size_t frames = samples.frames();
    if (frames < kBlock) return -std::numeric_limits<double>::infinity();

    // The K-weighted power of each step, both channels summed.
    std::vector<double> stepPower(frames / kStep, 0.0);
    for (int channel = 0; channel < 2; ++channel) {
        Biquad shelf = highShelf(), pass = highPass();
        for (size_t i = 0; i < stepPower.size() * kStep; ++i) {
            const double y = pass(shelf(samples.interleaved[2 * i + channel]));
            stepPower[i / kStep] += y * y;
        }
    }
    std::vector<double> blocks;  // mean square of each 400 ms block
    for (size_t s = 0; s + 4 <= stepPower.size(); ++s) {
        blocks.push_back((stepPower[s] + stepPower[s + 1] + stepPower[s + 2] + stepPower[s + 3]) /
                         static_cast<double>(kBlock));
    }
    // Gated twice: blocks under -70 LUFS are silence, then blocks more than
    // 10 LU under the mean of the rest are pauses.
    auto meanAbove = [&](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double z : blocks) {
            if (lufsOf(z) > gate) {
                sum += z;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / static_cast<double>(count);
    };
    const double ungated = meanAbove(-70);
    if (ungated == 0) return -std::numeric_limits<double>::infinity();
    return lufsOf(meanAbove(std::max(-70.0, lufsOf(ungated) - 10)));
}

void levelLoudness(StereoSamples& samples, const LoudnessTarget& target) {
    const double loudness = integratedLoudness(samples);
    if (!std::isfinite(loudness)) return;
    double peak = 0;
    for (float v : samples.interleaved) peak = std::max(peak, static_cast<double>(std::abs(v)));
    const double ceiling = std::pow(10.0, target.ceilingDb / 20);
    const double gain = std::min(std::pow(10.0, (target.lufs - loudness) / 20),
                                 ceiling / peak * std::pow(10.0, target.mostLimitingDb / 20));

    const size_t frames = samples.frames();
    std::vector<double> needed(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double level = gain * std::max(std::abs(samples.interleaved[2 * i]),
                                             std::abs(samples.interleaved[2 * i + 1]));
        needed[i] = level > ceiling ? ceiling / level : 1.0;
    }
    const std::vector<double> limit = limiterGain(needed);
    for (size_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            float& v = samples.interleaved[2 * i + channel];
            v = static_cast<float>(v * gain * limit[i]);
        }
    }
}

}  // namespace songs
