// Brings a song's samples to one listening level, so that every song sounds
// about as loud as the others and none clips: the whole song is scaled to a
// target loudness (ITU-R BS.1770: K-weighted, gated), and the few peaks that
// would then pass the ceiling are held under it by a look-ahead limiter.
// One gain for the whole mix keeps the melody's balance over the
// accompaniment; the limiter only touches the loudest moments.
#pragma once

#include "songs/synth.h"

namespace songs {

struct LoudnessTarget {
    double lufs = -14;        // integrated loudness of the whole song
    double ceilingDb = -1.5;  // highest sample, dBFS, before MP3 encoding
    // The most the limiter may take off a peak: a song with sharper peaks
    // ends up a little quieter rather than squashed.
    double mostLimitingDb = 6;
};

// Integrated loudness in LUFS of 44.1 kHz stereo samples; -inf for silence
// or anything shorter than one 400 ms block.
double integratedLoudness(const StereoSamples& samples);

// Scales and limits the samples in place to the target. Silence stays
// silent. The same samples always give the same result.
void levelLoudness(StereoSamples& samples, const LoudnessTarget& target = {});

}  // namespace songs
