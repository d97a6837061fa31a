#include "swf/text_field.h"

#include <algorithm>
#include <cmath>

namespace swf {

bool isDeviceFont(const Font& font) {
    return std::all_of(font.glyphs.begin(), font.glyphs.end(),
                       [](const Glyph& g) { return g.records.empty(); });
}

TextField textFieldFrom(const EditText& definition, const Font* font) {
    TextField field;
    field.bounds = definition.bounds;
    field.text = definition.initialText.value_or("");
    field.html = definition.html;
    // Outlines are used when the field asks for them and the font has some.
    if (font && definition.useOutlines && !isDeviceFont(*font)) field.embeddedFont = font->id;
    field.embedFonts = definition.useOutlines;
    // A field without a font shows Times New Roman, as the Flash Player does.
    field.fontName = font ? font->name : "Times New Roman";
    field.bold = font && font->bold;
    field.italic = font && font->italic;
    if (definition.fontId || definition.fontClass) field.height = definition.height;
    field.color = definition.color.value_or(Rgba{0, 0, 0, 255});
    field.align = definition.align;
    field.leftMargin = definition.leftMargin;
    field.rightMargin = definition.rightMargin;
    field.indent = definition.indent;
    field.leading = definition.leading;
    field.wordWrap = definition.wordWrap;
    field.multiline = definition.multiline;
    field.password = definition.password;
    field.autoSize = definition.autoSize;
    // The file's border flag draws a white box with a black frame.
    field.border = definition.border;
    field.background = definition.border;
    return field;
}

size_t TextPlaces::onLine(size_t n, double atX) const {
    if (n >= lines.size()) return x.empty() ? 0 : x.size() - 1;
    const Line& l = lines[n];
    size_t best = l.begin;
    for (size_t p = l.begin; p <= l.end && p < x.size(); ++p) {
        // Past the middle of a character, the place after it is nearer.
        if (line[p] == n && std::abs(x[p] - atX) < std::abs(x[best] - atX)) best = p;
    }
    return best;
}

size_t TextPlaces::nearest(double atX, double atY) const {
    if (lines.empty()) return 0;
    size_t n = 0;
    while (n + 1 < lines.size() && atY >= lines[n].bottom) ++n;
    return onLine(n, atX);
}

}  // namespace swf
