#include "render/script_text_engine.h"

#include "render/styled_text.h"

namespace render {

TextDrawing ScriptTextEngine::layout(const swf::TextField& field) {
    const FontLookup fonts = [this](uint16_t id) -> const swf::Font* {
        const swf::Character* c = movie_.character(id);
        return c ? std::get_if<swf::Font>(c) : nullptr;
    };
    return layoutTextField(field, fonts, fonts_.get());
}

swf::TextPlaces ScriptTextEngine::places(const swf::TextField& field) {
    return layout(field).places;
}

avm1::FieldMeasure ScriptTextEngine::measure(const swf::TextField& field) {
    const TextDrawing drawing = layout(field);
    return {drawing.bounds, drawing.textWidth, drawing.textHeight,  drawing.maxScroll,
            drawing.ascent, drawing.descent,   drawing.bottomScroll};
}

std::vector<std::string> ScriptTextEngine::fontNames() {
    return fonts_ ? fonts_->fontNames() : std::vector<std::string>{};
}

void ScriptTextEngine::styled(const swf::TextField& field, std::u32string& text,
                              std::vector<avm1::CharStyle>& styles) {
    const StyledText styled = styledFieldText(field);
    text = styled.text;
    styles.clear();
    size_t paragraph = 0;
    for (size_t i = 0; i < styled.text.size(); ++i) {
        const CharFormat& f = styled.formats[styled.formatOf[i]];
        avm1::CharStyle s;
        s.font = f.font;
        s.size = f.size / 20;
        s.color = uint32_t(f.color.r) << 16 | uint32_t(f.color.g) << 8 | f.color.b;
        s.bold = f.bold;
        s.italic = f.italic;
        s.underline = f.underline;
        s.letterSpacing = f.letterSpacing / 20;
        s.kerning = f.kerning;
        s.url = f.url;
        s.target = f.target;
        const ParagraphFormat& p =
            styled.paragraphs[std::min(paragraph, styled.paragraphs.size() - 1)];
        s.align = p.align;
        s.leftMargin = p.leftMargin / 20;
        s.rightMargin = p.rightMargin / 20;
        s.indent = p.indent / 20;
        s.blockIndent = p.blockIndent / 20;
        s.leading = p.leading / 20;
        s.bullet = p.bullet;
        s.tabStops.clear();
        for (double stop : p.tabStops) s.tabStops.push_back(stop / 20);
        styles.push_back(s);
        if (styled.text[i] == U'\n') ++paragraph;
    }
}

}  // namespace render
