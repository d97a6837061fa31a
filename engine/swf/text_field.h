// A text field as the player shows it: made from its DefineEditText, and a
// plain struct that scripts change (text, HTML flag, format, scroll) before
// the field is laid out again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "swf/font.h"
#include "swf/types.h"

namespace swf {

struct TextField {
    Rect bounds;
    std::string text;  // HTML when html is set; UTF-8, or Latin-1 bytes
    bool html = false;
    // The font: drawn with the embedded glyphs of embeddedFont when set,
    // otherwise with the system font fontName (device text).
    std::optional<uint16_t> embeddedFont;
    // Asked for embedded outlines (useOutlines, embedFonts): without any
    // (a font with no glyphs, or none of that name) nothing is drawn, as the
    // Flash Player draws nothing, rather than device text.
    bool embedFonts = false;
    std::string fontName;
    bool bold = false;
    bool italic = false;
    uint16_t height = 240;  // twips
    Rgba color{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t indent = 0;
    int16_t leading = 0;
    int32_t letterSpacing = 0;  // twips added after each character
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool autoSize = false;
    // HTML text only: runs of spaces and line breaks in the markup are one
    // space; only tags break lines.
    bool condenseWhite = false;
    // Where an autosized field that does not wrap stays put (scripts'
    // autoSize "left", "center", "right"); its alignment otherwise.
    std::optional<TextAlign> autoSizeAnchor;
    bool border = false;
    Rgba borderColor{0, 0, 0, 255};
    bool background = false;
    Rgba backgroundColor{255, 255, 255, 255};
    // The first line shown (from 1) and how far the text is moved left.
    uint32_t scroll = 1;
    int32_t hscroll = 0;  // twips
    // While the field has the focus: the characters selected, drawn
    // highlighted (indices into the text shown), and the caret, drawn before
    // the character it is at while its blink shows it.
    uint32_t selectionBegin = 0, selectionEnd = 0;
    std::optional<uint32_t> caret;
};

// Where the places between a laid-out field's characters are, in the
// field's twips, for the caret, the selection and the pointer: a box per
// line (scrolled as drawn: lines above the first shown lie above the
// field) and, for each place from 0 to the text's length, its x and line.
struct TextPlaces {
    struct Line {
        double top = 0, bottom = 0;
        size_t begin = 0, end = 0;  // the places on it
    };
    std::vector<Line> lines;
    std::vector<double> x;
    std::vector<uint32_t> line;

    // The place on line n nearest to x.
    size_t onLine(size_t n, double atX) const;
    // The place nearest to a point: on the line at its height (the first or
    // last line above or below them all).
    size_t nearest(double atX, double atY) const;
};

// font is the field's font character, when the file has one.
TextField textFieldFrom(const EditText& definition, const Font* font);

// True when a font carries no outlines to draw: a device font, whose text
// is drawn with a system font of its name.
bool isDeviceFont(const Font& font);

}  // namespace swf
