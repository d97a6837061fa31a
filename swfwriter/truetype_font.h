// Glyph outlines from a TrueType file (via stb_truetype), converted to SWF
// quadratic curves in an EM square of the size asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "swfwriter/font.h"

namespace swfw {

class TrueTypeFont {
public:
    // Throws swfw::Error when the file cannot be read or is not a font.
    static TrueTypeFont load(const std::filesystem::path& path);
    explicit TrueTypeFont(std::vector<uint8_t> data);

    // A font with one glyph for each distinct character of `characters`, in
    // code order, outlines and metrics scaled to emSize units (1024 for
    // DefineFont2, 20480 for DefineFont3), with the kerning between them.
    // Throws when the font has no glyph for a character.
    Font subset(std::u32string_view characters, int emSize, std::string name) const;

private:
    std::vector<uint8_t> data_;
};

// UTF-8 to code points; throws swfw::Error on malformed input.
std::u32string utf8ToUtf32(std::string_view text);

}  // namespace swfw
