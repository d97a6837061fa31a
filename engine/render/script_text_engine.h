// What scripts learn of text fields from the text engine the renderer
// uses: how a field lays out (autosize, textWidth, maxscroll) and the
// characters and formats of HTML text.
#pragma once

#include <memory>

#include "avm1/text_field_object.h"
#include "render/text_layout.h"
#include "swf/movie.h"
#include "text/font_source.h"

namespace render {

class ScriptTextEngine final : public avm1::TextEngine {
public:
    // movie must outlive the engine.
    ScriptTextEngine(const swf::Movie& movie, std::shared_ptr<text::FontSource> fonts)
        : movie_(movie), fonts_(std::move(fonts)) {}

    avm1::FieldMeasure measure(const swf::TextField& field) override;
    void styled(const swf::TextField& field, std::u32string& text,
                std::vector<avm1::CharStyle>& styles) override;
    std::vector<std::string> fontNames() override;
    swf::TextPlaces places(const swf::TextField& field) override;

private:
    TextDrawing layout(const swf::TextField& field);
    const swf::Movie& movie_;
    std::shared_ptr<text::FontSource> fonts_;
};

}  // namespace render
