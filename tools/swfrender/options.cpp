#include "options.h"

#include <charconv>
#include <cstdio>

namespace swfrender {

const char* const kUsage =
    "usage: swfrender MOVIE.swf [--info] [--frame N | --frames A-B] [--size WxH]\n"
    "                 [--scale showall|noborder|exactfit|noscale] [--align TL|T|TR|...]\n"
    "                 [--quality low|high]\n"
    "                 [-o OUT.png] [--audio OUT.wav] [--video OUT.mp4] [--seconds S]\n"
    "                 [--advance N [--trace]] [--codepage NAME]\n"
    "  --info          print the header, frame count, rate, tags and characters\n"
    "  --frame N       draw frame N (numbered from 1; default 1) into OUT.png\n"
    "  --frames A-B    draw frames A to B, one file each, named from OUT:\n"
    "                    a pattern with %d or %0Nd gets the frame number (out_%04d.png),\n"
    "                    a name ending in .png gets _NNNN before it (out.png: out_0007.png),\n"
    "                    anything else is a prefix (frames/f: frames/f0007.png)\n"
    "  --size WxH      output size in pixels (default: the stage size)\n"
    "  --scale MODE    how the stage fits the output (default showall)\n"
    "  --align SIDES   where the fitted stage sits: T or B and L or R, one or both\n"
    "                  (default centred)\n"
    "  --audio OUT.wav play the movie from frame 1 and write its sound (44.1 kHz,\n"
    "                  16-bit stereo)\n"
    "  --video OUT.mp4 play the movie from frame 1 into a video with its sound\n"
    "                  (H.264 and AAC, made by ffmpeg; --size sets the picture)\n"
    "  --seconds S     how long --audio and --video play, looping (default: one\n"
    "                  pass of the timeline; at most 600)\n"
    "  --advance N     play the movie from frame 1 as the player would (scripts, stops,\n"
    "                  jumps, events) for N frames, then draw the frame shown\n"
    "  --trace         with --advance: print each trace() line to standard output\n"
    "  --codepage NAME the code page of a movie of version 5 or below, as a Windows\n"
    "                  system has it (GBK, SHIFT_JIS, CP1252, ...; default: its text\n"
    "                  is taken as UTF-8)\n"
    "  --frame and --frames draw the timeline's own frames, without scripts\n";

namespace {

bool parseUnsigned(std::string_view text, unsigned& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseSize(std::string_view text, int& width, int& height) {
    auto x = text.find('x');
    unsigned w = 0, h = 0;
    if (x == std::string_view::npos || !parseUnsigned(text.substr(0, x), w) ||
        !parseUnsigned(text.substr(x + 1), h))
        return false;
    // Keep the pixel buffer within what a 32-bit size_t can hold comfortably.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseRange(std::string_view text, unsigned& first, unsigned& last) {
    auto dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    return parseUnsigned(text.substr(0, dash), first) && parseUnsigned(text.substr(dash + 1), last);
}

// The player takes any text as alignment; a typo here should not centre
// silently.
bool isAlignment(std::string_view text) {
    return !text.empty() && text.size() <= 2 &&
           text.find_first_not_of("TBLRtblr") == std::string_view::npos;
}

bool parseSeconds(std::string_view text, double& seconds) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return ec == std::errc() && end == text.data() + text.size() && seconds > 0 &&
           seconds <= kMaxSeconds;
}

std::optional<swf::Quality> parseQuality(std::string_view text) {
    if (text == "low") return swf::Quality::Low;
    if (text == "medium") return swf::Quality::Medium;
    if (text == "high") return swf::Quality::High;
    if (text == "best") return swf::Quality::Best;
    return std::nullopt;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string_view>& args, std::string& error) {
    Options options;
    bool frameGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--info") {
            options.info = true;
        } else if (arg == "--frame") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!parseUnsigned(*v, options.firstFrame) || options.firstFrame == 0) {
                error = "--frame needs a frame number from 1 up, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.lastFrame = options.firstFrame;
            options.series = false;
            frameGiven = true;
        } else if (arg == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!parseRange(*v, options.firstFrame, options.lastFrame) || options.firstFrame == 0 ||
                options.lastFrame < options.firstFrame) {
                error =
                    "--frames needs a range A-B with 1 <= A <= B, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.series = true;
            frameGiven = true;
        } else if (arg == "--size") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!parseSize(*v, options.width, options.height)) {
                error =
                    "--size needs WIDTHxHEIGHT (1 to 16384 each), not '" + std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--scale") {
            auto v = value();
            if (!v) return std::nullopt;
            auto scale = swf::parseScaleModeName(*v);
            if (!scale) {
                error = "unknown scale mode '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.fit.scale = *scale;
        } else if (arg == "--align") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!isAlignment(*v)) {
                error = "--align needs T, B, L, R or two of them, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.fit.align = swf::parseStageAlign(*v);
        } else if (arg == "--quality") {
            auto v = value();
            if (!v) return std::nullopt;
            auto quality = parseQuality(*v);
            if (!quality) {
                error = "unknown quality '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.quality = *quality;
        } else if (arg == "--audio" || arg == "--video") {
            auto v = value();
            if (!v) return std::nullopt;
            (arg == "--audio" ? options.audioOutput : options.videoOutput) = std::string(*v);
        } else if (arg == "--seconds") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!parseSeconds(*v, options.seconds)) {
                error = "--seconds needs a number of seconds above 0 and at most 600, not '" +
                        std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--advance") {
            auto v = value();
            if (!v) return std::nullopt;
            unsigned n = 0;
            if (!parseUnsigned(*v, n)) {
                error = "--advance needs a number of frames, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.advance = n;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--codepage") {
            auto v = value();
            if (!v) return std::nullopt;
            options.codePage = std::string(*v);
        } else if (arg == "-o" || arg == "--output") {
            auto v = value();
            if (!v) return std::nullopt;
            options.output = std::string(*v);
        } else if (arg == "-h" || arg == "--help") {
            error = kUsage;
            return std::nullopt;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        } else if (options.moviePath.empty()) {
            options.moviePath = std::string(arg);
        } else {
            error = "more than one movie given ('" + std::string(arg) + "')";
            return std::nullopt;
        }
    }
    if (options.moviePath.empty()) {
        error = "no movie given";
        return std::nullopt;
    }
    if (options.trace && !options.advance) {
        error = "--trace needs --advance";
        return std::nullopt;
    }
    if (options.advance && frameGiven) {
        error = "--advance plays from frame 1; it does not go with --frame/--frames";
        return std::nullopt;
    }
    if (!options.info && options.output.empty() && options.audioOutput.empty() &&
        options.videoOutput.empty() && !options.trace) {
        error =
            "nothing to do: give -o OUT.png, --audio OUT.wav, --video OUT.mp4, --trace or --info";
        return std::nullopt;
    }
    if (options.seconds > 0 && options.audioOutput.empty() && options.videoOutput.empty()) {
        error = "--seconds goes with --audio or --video";
        return std::nullopt;
    }
    if (frameGiven && options.output.empty()) {
        error = "--frame/--frames need -o";
        return std::nullopt;
    }
    return options;
}

std::string seriesFileName(const std::string& pattern, unsigned frame) {
    char number[16];
    auto percent = pattern.find('%');
    if (percent != std::string::npos) {
        // Accept one conversion of the form %[0][width]d and nothing else, so
        // that a user's pattern can never reach printf unchecked.
        size_t end = percent + 1;
        bool zero = end < pattern.size() && pattern[end] == '0';
        if (zero) ++end;
        unsigned width = 0;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' && width < 10)
            width = width * 10 + static_cast<unsigned>(pattern[end++] - '0');
        if (end < pattern.size() && pattern[end] == 'd') {
            std::snprintf(number, sizeof number, zero ? "%0*u" : "%*u", static_cast<int>(width),
                          frame);
            return pattern.substr(0, percent) + number + pattern.substr(end + 1);
        }
    }
    std::snprintf(number, sizeof number, "%04u", frame);
    if (pattern.size() > 4 && pattern.compare(pattern.size() - 4, 4, ".png") == 0)
        return pattern.substr(0, pattern.size() - 4) + "_" + number + ".png";
    return pattern + number + ".png";
}

}  // namespace swfrender
