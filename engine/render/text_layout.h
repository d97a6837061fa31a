// Where the glyphs of static texts (DefineText) and edit fields with embedded
// fonts (DefineEditText) go: a list of glyphs, each with the transform from
// its font's EM square to the text character's twips and a colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "swf/font.h"
#include "swf/types.h"

namespace render {

struct PlacedGlyph {
    uint16_t fontId = 0;
    uint32_t glyphIndex = 0;
    swf::Matrix matrix;  // glyph units to the text character's twips
    swf::Rgba color;
};

using FontLookup = std::function<const swf::Font*(uint16_t)>;

// Glyph records of a DefineText; glyphs of missing fonts or out-of-range
// indices are left out.
std::vector<PlacedGlyph> layoutStaticText(const swf::Text& text, const FontLookup& fonts);

// An edit field's initial text laid out with its embedded font. Empty when the
// field uses a device font, which has no outlines to draw.
std::vector<PlacedGlyph> layoutEditText(const swf::EditText& field, const FontLookup& fonts);

// The field's text as code points with '\n' for line breaks: HTML fields lose
// their tags (paragraph ends and <br> become breaks) and get their entities
// decoded. Bytes that are not UTF-8 are taken as Latin-1.
std::u32string plainFieldText(const std::string& text, bool html);

}  // namespace render
