// BitmapData.draw's pixels: clips and bitmaps drawn into a script's bitmap
// by a renderer kept for that alone, so that the frame's caches never see
// them; and its filters, by the code that filters placed objects.
#pragma once

#include <memory>

#include "avm1/bitmap_data.h"
#include "render/scene_renderer.h"

namespace render {

class ScriptBitmapPainter final : public avm1::BitmapPainter {
public:
    // movie must outlive the painter.
    ScriptBitmapPainter(const swf::Movie& movie, std::shared_ptr<text::FontSource> fonts);
    void paint(const avm1::BitmapPaint& job, swf::Bitmap& target) override;
    void filter(const swf::Filter& filter, swf::Bitmap& image) override;
    avm1::FilterSpread spread(const swf::Filter& filter) override;

private:
    SceneRenderer renderer_;
};

}  // namespace render
