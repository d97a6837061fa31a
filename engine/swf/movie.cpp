#include "swf/movie.h"

#include <algorithm>
#include <cctype>

#include "swf/error.h"
#include "swf/file_header.h"
#include "swf/reader.h"
#include "swf/tag_dispatch.h"

namespace swf {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<uint32_t> Timeline::frameOfLabel(const std::string& label) const {
    if (auto it = labels.find(label); it != labels.end()) return it->second;
    // ActionScript 1 and 2 match labels without regard to case.
    for (const auto& [name, frame] : labels) {
        if (sameIgnoringCase(name, label)) return frame;
    }
    return std::nullopt;
}

const char* characterKind(const Character& character) {
    struct Names {
        const char* operator()(const Shape&) const { return "shape"; }
        const char* operator()(const MorphShape&) const { return "morph shape"; }
        const char* operator()(const Bitmap&) const { return "bitmap"; }
        const char* operator()(const Font&) const { return "font"; }
        const char* operator()(const Text&) const { return "text"; }
        const char* operator()(const EditText&) const { return "edit text"; }
        const char* operator()(const Button&) const { return "button"; }
        const char* operator()(const Sprite&) const { return "sprite"; }
    };
    return std::visit(Names{}, character);
}

const Character* Movie::character(uint16_t id) const {
    auto it = characters.find(id);
    return it == characters.end() ? nullptr : &it->second;
}

double Movie::frameRate() const {
    // A rate of 0 would stop the clock; such files play at 12, the authoring
    // tool's default rate.
    return header.frameRate == 0 ? 12.0 : header.frameRate / 256.0;
}

Movie parseMovie(std::span<const uint8_t> bytes, std::shared_ptr<const LegacyText> legacy) {
    DecodedFile file = decodeFile(bytes);
    Movie movie;
    movie.header = file.header;
    if (file.header.version <= kLastLegacyTextVersion) movie.legacyText = std::move(legacy);
    ParseState state{movie, {}, false};
    Reader r(file.bytes, file.header.version, 0, 0xFFFF);
    r.setLegacyText(movie.legacyText.get());
    r.skip(file.tagsOffset);
    readTimeline(r, state, movie.timeline, false);
    return movie;
}

std::vector<std::pair<uint16_t, std::string>> exportedNames(const Movie& movie, const RawTag& tag) {
    std::vector<std::pair<uint16_t, std::string>> names;
    Reader r(tag.data, movie.header.version, 0, tag.code);
    r.setLegacyText(movie.legacyText.get());
    try {
        const uint16_t count = r.u16();
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t id = r.u16();
            names.emplace_back(id, r.string());
        }
    } catch (const Error&) {
        // Keep what was read before the damage.
    }
    return names;
}

}  // namespace swf
