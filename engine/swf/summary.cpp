/*
 * Builds a plain-text report of a parsed movie by appending to one string, from header and
 * timeline to tag counts, script kind and character counts. It takes the movie by const reference
 * and works from data the tag reader has already gathered, so it must run after parsing. Header
 * figures and parsed figures are shown side by side where they can differ.
 */
#include "swf/summary.h"

#include <cstdio>
#include <map>

#include "swf/tag_code.h"

namespace swf {

namespace {

// Numbers as people write them: no trailing zeros.
std::string number(double value) {
    // %g keeps six significant digits: 550.0 prints as 550 and 29.97 as 29.97, but 1234567 becomes
    // 1.23457e+06.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

std::string summarize(const Movie& movie) {
    const Header& h = movie.header;
    std::string out;
    out += "SWF version " + std::to_string(h.version) + (h.compressed ? " (CWS, zlib)" : " (FWS)") +
           ", " + std::to_string(h.fileLength) + " bytes uncompressed\n";
    // Twenty twips make a pixel, so a width of 11000 twips prints as 550 px.
    out += "stage " + number(h.stage.width() / 20.0) + " x " + number(h.stage.height() / 20.0) +
           " px (x " + number(h.stage.xMin) + ".." + number(h.stage.xMax) + ", y " +
           number(h.stage.yMin) + ".." + number(h.stage.yMax) + " twips)\n";
    out += "frame rate " + number(movie.frameRate()) + " fps, " +
           std::to_string(movie.timeline.frameCount()) + " frames (header says " +
           std::to_string(h.frameCount) + ")\n";
    char color[40];
    std::snprintf(color, sizeof color, "background #%02X%02X%02X\n", movie.background.r,
                  movie.background.g, movie.background.b);
    out += color;
    if (!movie.timeline.labels.empty()) {
        out += "labels:";
        for (const auto& [name, frame] : movie.timeline.labels) {
            out += " \"" + name + "\"@" + std::to_string(frame);
        }
        out += "\n";
    }
    out += "tags:\n";
    // Counts cover tags inside sprites and tags that were read past without effect, because
    // readTimeline counts a tag before acting on it.
    for (const auto& [code, count] : movie.tagCounts) {
        out += "  " + std::string(tagName(code)) + " (" + std::to_string(code) +
               "): " + std::to_string(count) + "\n";
    }
    const auto tagCount = [&](TagCode code) {
        auto found = movie.tagCounts.find(static_cast<uint16_t>(code));
        return found == movie.tagCounts.end() ? 0u : found->second;
    };
    // 72 is DoABC's first form, before it took flags and a name.
    if (tagCount(TagCode::DoAbc) != 0 || movie.tagCounts.count(72) != 0)
        out += "scripts: ActionScript 3 (AVM2), not run: the timeline plays without them\n";
    else if (tagCount(TagCode::DoAction) != 0 || tagCount(TagCode::DoInitAction) != 0)
        out += "scripts: ActionScript 1/2, run\n";
    // The ordered map lists the kinds by name, whatever the order of the character ids.
    std::map<std::string, int> kinds;
    for (const auto& [id, character] : movie.characters) ++kinds[characterKind(character)];
    out += "characters: " + std::to_string(movie.characters.size()) + "\n";
    for (const auto& [kind, count] : kinds) {
        out += "  " + kind + ": " + std::to_string(count) + "\n";
    }
    return out;
}

}  // namespace swf
