// The command line of swfrender, parsed into plain values so that it can be
// tested without running the tool.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/movie_player.h"

namespace swfrender {

struct Options {
    std::string moviePath;
    bool info = false;
    // Frames are numbered from 1, as in the authoring tool; 0 means "not set".
    unsigned firstFrame = 1;
    unsigned lastFrame = 1;
    bool series = false;  // --frames A-B was given
    int width = 0;        // 0: the stage's own size in pixels
    int height = 0;
    std::string output;       // a file name, a printf-style pattern or a prefix
    std::string audioOutput;  // --audio: a WAV file
    std::string videoOutput;  // --video: an MP4 file, through ffmpeg
    // --seconds: how long --audio and --video play, looping; 0 means one pass
    // of the timeline.
    double seconds = 0;
    swf::StageFit fit;  // --scale and --align
    swf::Quality quality = swf::Quality::High;
    // --advance N: play N frames from the first, scripts and all, then draw.
    std::optional<unsigned> advance;
    bool trace = false;  // print trace() output while playing
    // --codepage: the code page (an iconv name such as GBK or SHIFT_JIS) the
    // strings of movies of version 5 and below are in; empty: taken as UTF-8.
    std::string codePage;
};

// Parses argv (without the program name). Returns the options, or sets error
// to a message for the user.
std::optional<Options> parseOptions(const std::vector<std::string_view>& args, std::string& error);

// The file name frame number (1-based) of a series is written to: the pattern
// may hold one printf integer conversion ("out_%04d.png"); otherwise a name
// ending in ".png" gets "_NNNN" before the extension and anything else is
// taken as a prefix.
std::string seriesFileName(const std::string& pattern, unsigned frame);

// The longest --audio or --video rendering, and the longest single pass.
inline constexpr double kMaxSeconds = 600;

extern const char* const kUsage;

}  // namespace swfrender
