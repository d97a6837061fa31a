// Static text (DefineText 1 and 2), a layout helper that turns a string into
// glyph entries of an embedded font, and dynamic text (DefineEditText).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swfwriter/font.h"
#include "swfwriter/records.h"
#include "swfwriter/tag.h"

namespace swfw {

struct GlyphEntry {
    uint32_t index = 0;   // into the font's glyphs
    int32_t advance = 0;  // twips to the next glyph
};

// A text record: a style change (font and height, colour, position of the
// baseline's start) and a run of glyphs.
struct TextRecord {
    std::optional<uint16_t> fontId{};
    uint16_t height = 0;  // twips; with fontId
    std::optional<Rgba> color{};
    std::optional<int32_t> x{}, y{};
    std::vector<GlyphEntry> glyphs{};  // at most 255
};

struct DefineText {
    uint16_t id = 0;
    int version = 1;  // 1: RGB colours, 2: RGBA
    Rect bounds{};
    Matrix matrix{};
    std::vector<TextRecord> records{};
};

Tag defineText(const DefineText& d);

// One line of text in `font`, its baseline starting at (x, y), each glyph
// advanced by its width (and kerning) scaled to `height` twips.
struct TextLine {
    TextRecord record;
    int32_t width = 0;  // twips from x to the end of the last advance
    Rect bounds{};      // of the glyphs' boxes
};

// Throws swfw::Error for a character that the font has no glyph for.
TextLine layoutLine(const Font& font, uint16_t fontId, std::u32string_view text, uint16_t height,
                    int32_t x, int32_t y, Rgba color);

enum class TextAlign : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

struct EditTextLayout {
    TextAlign align = TextAlign::Left;
    uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
    int16_t leading = 0;
};

struct DefineEditText {
    uint16_t id = 0;
    Rect bounds{};
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool readOnly = true;
    bool autoSize = false;
    bool noSelect = false;
    bool border = false;
    bool wasStatic = false;
    bool html = false;
    bool useOutlines = false;  // draw with the embedded font's glyphs
    std::optional<uint16_t> fontId{};
    std::optional<std::string> fontClass{};
    uint16_t fontHeight = 240;  // twips; with fontId or fontClass
    std::optional<Rgba> color{};
    std::optional<uint16_t> maxLength{};
    std::optional<EditTextLayout> layout{};
    std::string variableName{};
    std::optional<std::string> initialText{};  // UTF-8
};

Tag defineEditText(const DefineEditText& d);

}  // namespace swfw
