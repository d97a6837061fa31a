#include "stage_layout.h"

#include <algorithm>
#include <cmath>

namespace flashctl {

PixelRect stageRect(int stageWidthTwips, int stageHeightTwips, int width, int height,
                    swf::ScaleMode scale) {
    if (stageWidthTwips <= 0 || stageHeightTwips <= 0 || width <= 0 || height <= 0)
        return {width / 2, height / 2, width / 2, height / 2};
    const double stageW = stageWidthTwips / 20.0, stageH = stageHeightTwips / 20.0;
    double sx = width / stageW, sy = height / stageH;
    switch (scale) {
        case swf::ScaleMode::ShowAll:
            sx = sy = std::min(sx, sy);
            break;
        case swf::ScaleMode::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        case swf::ScaleMode::ExactFit:
            break;
        case swf::ScaleMode::NoScale:
            sx = sy = 1.0;
            break;
    }
    const double w = stageW * sx, h = stageH * sy;
    const double left = (width - w) / 2, top = (height - h) / 2;
    // A small tolerance keeps an exact fit from touching one pixel too many
    // through rounding in the scale factors.
    constexpr double kEps = 1e-6;
    return {int(std::floor(left + kEps)), int(std::floor(top + kEps)),
            int(std::ceil(left + w - kEps)), int(std::ceil(top + h - kEps))};
}

}  // namespace flashctl
