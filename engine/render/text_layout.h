// Where the glyphs of static texts (DefineText) and text fields
// (DefineEditText) go: a list of glyphs, each with the transform from its
// font's EM square to the text character's twips and a colour. Glyphs come
// from the movie's embedded fonts or, for text in a device font, from a
// system face of the host's font source.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "swf/font.h"
#include "swf/text_field.h"
#include "swf/types.h"
#include "text/font_source.h"

namespace render {

struct PlacedGlyph {
    uint16_t fontId = 0;
    // Set for device text: glyphIndex is the face's, and the matrix maps
    // its EM square (1.0 units) to twips.
    const text::FontFace* face = nullptr;
    uint32_t glyphIndex = 0;
    swf::Matrix matrix;  // glyph units to the text character's twips
    swf::Rgba color;
};

struct TextRect {
    swf::Rect rect;
    swf::Rgba color;
};

// What a text field draws, in the field character's twips.
struct TextDrawing {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextRect> underlines;
    swf::Rect bounds;     // the field's, grown by autosize
    bool border = false;  // a frame a pixel wide just inside bounds
    swf::Rgba borderColor{0, 0, 0, 255};
    bool background = false;  // the box behind the text filled
    swf::Rgba backgroundColor{255, 255, 255, 255};
    bool clipped = false;  // some text reaches past bounds: clip to them
    // What scripts read back (TextField's textWidth, textHeight, maxscroll):
    // the text's extent without gutters, in twips, and the last line that
    // can be scrolled to the top (from 1) with the field still full.
    // Where the places between characters lie, for editing.
    swf::TextPlaces places;
    // The selection's highlight, drawn under the glyphs, and the caret.
    std::vector<TextRect> highlights;
    std::optional<TextRect> caret;
    uint32_t lineCount = 0;
    double textWidth = 0;
    double textHeight = 0;
    uint32_t maxScroll = 1;
    // The last line shown whole with the field scrolled as it is (from 1).
    uint32_t bottomScroll = 1;
    double ascent = 0;  // of the first line, twips
    double descent = 0;
};

using FontLookup = std::function<const swf::Font*(uint16_t)>;

// Glyph records of a DefineText; glyphs of missing fonts or out-of-range
// indices are left out. Device fonts need `device`; without it their text
// is not drawn.
std::vector<PlacedGlyph> layoutStaticText(const swf::Text& text, const FontLookup& fonts,
                                          text::FontSource* device = nullptr);

// A text field laid out with its embedded font or, failing that, with the
// device font it names.
TextDrawing layoutTextField(const swf::TextField& field, const FontLookup& fonts,
                            text::FontSource* device = nullptr);

}  // namespace render
