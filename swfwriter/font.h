// Embedded fonts: DefineFont, DefineFontInfo 1 and 2, DefineFont2 and
// DefineFont3. Glyph outlines are drawn in the font's EM square with y
// pointing down and the baseline at y = 0: 1024 units for DefineFont and
// DefineFont2, 20480 for DefineFont3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swfwriter/shape.h"
#include "swfwriter/tag.h"

namespace swfw {

struct Glyph {
    char32_t code = 0;
    // Moves and edges. The writer marks the outline with fill style 0 = 1 in
    // its first style change, as glyph shapes are stored; what the contours
    // enclose (even-odd) is the glyph.
    std::vector<ShapeRecord> outline{};
    int32_t advance = 0;
    Rect bounds{};
};

struct KerningPair {
    char32_t left = 0, right = 0;
    int32_t adjustment = 0;
};

struct Font {
    std::string name;
    int emSize = 1024;
    bool bold = false;
    bool italic = false;
    bool smallText = false;
    uint8_t language = 0;  // DefineFont2/3 and DefineFontInfo2
    bool layout = true;    // DefineFont2/3: write ascent, descent, advances, bounds, kerning
    int32_t ascent = 0, descent = 0, leading = 0;
    std::vector<Glyph> glyphs{};  // in code order
    std::vector<KerningPair> kerning{};

    // Index of the glyph for code, or -1.
    int indexOf(char32_t code) const;
};

// DefineFont: the outlines only (codes go in DefineFontInfo).
Tag defineFont(uint16_t id, const Font& font);
// DefineFontInfo (version 1, wideCodes as asked) or DefineFontInfo2 (version
// 2, always wide codes).
Tag defineFontInfo(uint16_t id, const Font& font, int version = 1, bool wideCodes = true);
// DefineFont2 and DefineFont3 with wide codes; offsets go wide when needed.
Tag defineFont2(uint16_t id, const Font& font);
Tag defineFont3(uint16_t id, const Font& font);

}  // namespace swfw
