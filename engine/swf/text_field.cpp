#include "swf/text_field.h"

#include <algorithm>

namespace swf {

bool isDeviceFont(const Font& font) {
    return std::all_of(font.glyphs.begin(), font.glyphs.end(),
                       [](const Glyph& g) { return g.records.empty(); });
}

TextField textFieldFrom(const EditText& definition, const Font* font) {
    TextField field;
    field.bounds = definition.bounds;
    field.text = definition.initial_text.value_or("");
    field.html = definition.html;
    // Outlines are used when the field asks for them and the font has some.
    if (font && definition.use_outlines && !isDeviceFont(*font)) field.embeddedFont = font->id;
    // A field without a font shows Times New Roman, as the Flash Player does.
    field.fontName = font ? font->name : "Times New Roman";
    field.bold = font && font->bold;
    field.italic = font && font->italic;
    if (definition.font_id || definition.font_class) field.height = definition.height;
    field.color = definition.color.value_or(Rgba{0, 0, 0, 255});
    field.align = definition.align;
    field.leftMargin = definition.left_margin;
    field.rightMargin = definition.right_margin;
    field.indent = definition.indent;
    field.leading = definition.leading;
    field.wordWrap = definition.word_wrap;
    field.multiline = definition.multiline;
    field.password = definition.password;
    field.autoSize = definition.auto_size;
    // The file's border flag draws a white box with a black frame.
    field.border = definition.border;
    field.background = definition.border;
    return field;
}

}  // namespace swf
