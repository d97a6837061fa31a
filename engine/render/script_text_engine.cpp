#include "render/script_text_engine.h"

#include "render/styled_text.h"
#include "render/text_layout.h"

namespace render {

avm1::FieldMeasure ScriptTextEngine::measure(const swf::TextField& field) {
    const FontLookup fonts = [this](uint16_t id) -> const swf::Font* {
        const swf::Character* c = movie_.character(id);
        return c ? std::get_if<swf::Font>(c) : nullptr;
    };
    const TextDrawing drawing = layoutTextField(field, fonts, fonts_.get());
    return {drawing.bounds,    drawing.textWidth, drawing.textHeight,
            drawing.maxScroll, drawing.ascent,    drawing.descent};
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
        s.align = styled.paragraphAlign[std::min(paragraph, styled.paragraphAlign.size() - 1)];
        s.leftMargin = field.leftMargin / 20.0;
        s.rightMargin = field.rightMargin / 20.0;
        s.indent = field.indent / 20.0;
        s.leading = field.leading / 20.0;
        styles.push_back(s);
        if (styled.text[i] == U'\n') ++paragraph;
    }
}

}  // namespace render
