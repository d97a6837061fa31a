// Fonts (DefineFont 1/2/3, with DefineFontInfo 1/2 merged into them) and the
// static texts that draw with them (DefineText 1/2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "swf/shape.h"
#include "swf/types.h"

namespace swf {

struct Glyph {
    std::vector<ShapeRecord> records;  // fill style 1 is the glyph's ink
    uint16_t code = 0;                 // character code (UCS-2 when wide or v6+)
    int16_t advance = 0;               // layout fonts only
    std::optional<Rect> bounds;        // layout fonts only
    bool operator==(const Glyph&) const = default;
};

struct KerningPair {
    uint16_t left = 0;
    uint16_t right = 0;
    int16_t adjustment = 0;
    bool operator==(const KerningPair&) const = default;
};

struct Font {
    uint16_t id = 0;
    uint8_t version = 1;  // DefineFont1..3
    std::string name;     // from DefineFont2/3 or DefineFontInfo
    bool bold = false;
    bool italic = false;
    bool smallText = false;
    bool shiftJis = false;
    bool ansi = false;
    bool wideCodes = false;
    uint8_t language = 0;
    std::vector<Glyph> glyphs;
    // Glyph coordinates are on a 1024-unit EM square, scaled by 20 in
    // DefineFont3: emSquare() says which.
    bool hasLayout = false;
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t leading = 0;
    std::vector<KerningPair> kerning;

    int emSquare() const { return version >= 3 ? 1024 * 20 : 1024; }
    bool operator==(const Font&) const = default;
};

// DefineFontInfo 1/2 as read, before it is merged into its font.
struct FontInfo {
    uint16_t fontId = 0;
    uint8_t version = 1;
    std::string name;
    bool smallText = false;
    bool shiftJis = false;
    bool ansi = false;
    bool italic = false;
    bool bold = false;
    bool wideCodes = false;
    uint8_t language = 0;
    std::vector<uint16_t> codes;
    bool operator==(const FontInfo&) const = default;
};

struct GlyphEntry {
    uint32_t index = 0;  // into the font's glyphs
    int32_t advance = 0;
    bool operator==(const GlyphEntry&) const = default;
};

// Fields left empty keep the value of the previous record.
struct TextRecord {
    std::optional<uint16_t> fontId;
    std::optional<Rgba> color;
    std::optional<Twips> xOffset;
    std::optional<Twips> yOffset;
    std::optional<uint16_t> height;  // twips; given with fontId
    std::vector<GlyphEntry> glyphs;
    bool operator==(const TextRecord&) const = default;
};

struct Text {
    uint16_t id = 0;
    uint8_t version = 1;  // DefineText (RGB) or DefineText2 (RGBA)
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
    bool operator==(const Text&) const = default;
};

enum class TextAlign : uint8_t { Left, Right, Center, Justify };

struct EditText {
    uint16_t id = 0;
    Rect bounds;
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool readOnly = false;
    bool autoSize = false;
    bool noSelect = false;
    bool border = false;
    bool wasStatic = false;
    bool html = false;
    bool useOutlines = false;  // draw with the embedded glyphs of fontId
    std::optional<uint16_t> fontId;
    std::optional<std::string> fontClass;
    uint16_t height = 0;  // twips
    std::optional<Rgba> color;
    std::optional<uint16_t> maxLength;
    // Layout: present or all defaults.
    TextAlign align = TextAlign::Left;
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t indent = 0;
    int16_t leading = 0;
    std::string variableName;
    std::optional<std::string> initialText;
    bool operator==(const EditText&) const = default;
};

}  // namespace swf
