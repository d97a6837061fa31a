#include "render/stage_transform.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The share of the room left (or, negative, overflowing) that goes before
// the stage along one axis.
double shareBefore(swf::StageAlign::Horizontal side) {
    using enum swf::StageAlign::Horizontal;
    return side == Left ? 0.0 : side == Right ? 1.0 : 0.5;
}

double shareBefore(swf::StageAlign::Vertical side) {
    using enum swf::StageAlign::Vertical;
    return side == Top ? 0.0 : side == Bottom ? 1.0 : 0.5;
}

}  // namespace

swf::Matrix stageToDevice(const swf::Rect& stage, int width, int height, swf::StageFit fit) {
    const double stageW = stage.width(), stageH = stage.height();
    double sx = 1.0 / swf::kTwipsPerPixel, sy = sx;
    if (stageW > 0 && stageH > 0) {
        const double fitX = width / stageW, fitY = height / stageH;
        switch (fit.scale) {
            case swf::ScaleMode::ShowAll:
                sx = sy = std::min(fitX, fitY);
                break;
            case swf::ScaleMode::NoBorder:
                sx = sy = std::max(fitX, fitY);
                break;
            case swf::ScaleMode::ExactFit:
                sx = fitX;
                sy = fitY;
                break;
            case swf::ScaleMode::NoScale:
                break;
        }
    }
    // The stage's own origin may be off zero.
    const double tx = (width - stageW * sx) * shareBefore(fit.align.horizontal) - stage.xMin * sx;
    const double ty = (height - stageH * sy) * shareBefore(fit.align.vertical) - stage.yMin * sy;
    return {sx, 0.0, 0.0, sy, tx, ty};
}

swf::PixelBounds stagePixelBounds(const swf::Rect& stage, int width, int height,
                                  swf::StageFit fit) {
    const swf::Matrix m = stageToDevice(stage, width, height, fit);
    const double left = m.tx + stage.xMin * m.a, top = m.ty + stage.yMin * m.d;
    const double w = stage.width() * m.a, h = stage.height() * m.d;
    const int x = int(std::floor(left)), y = int(std::floor(top));
    if (!(w > 0 && h > 0)) return {x, y, x, y};
    // A small tolerance keeps an exact fit from touching one pixel too many
    // through rounding in the scale factors.
    constexpr double kEps = 1e-6;
    return {int(std::floor(left + kEps)), int(std::floor(top + kEps)),
            int(std::ceil(left + w - kEps)), int(std::ceil(top + h - kEps))};
}

}  // namespace render
