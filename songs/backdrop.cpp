#include "songs/backdrop.h"

#include "songs/drawing.h"

namespace songs {

uint16_t defineSky(Scene& scene, swfw::Rgba top, swfw::Rgba bottom) {
    Drawing d;
    d.paint(vertical(0, kStageH, {{0, top}, {255, bottom}})).rect(0, 0, kStageW, kStageH);
    return d.define(scene);
}

uint16_t defineHills(Scene& scene, swfw::Rgba color, double topY, double height, Dice& dice) {
    Drawing d;
    // A lighter rim along the top reads as sunlight on the grass.
    d.paint(vertical(topY - height, kStageH,
                     {{0, lighter(color, 0.25)}, {60, color}, {255, darker(color, 0.2)}}));
    const int bumps = 3 + dice.below(2);
    const double step = (kStageW + 40) / bumps;
    double x = -20;
    double y = topY + dice.between(-0.3, 0.3) * height;
    d.moveTo(x, y);
    for (int i = 0; i < bumps; ++i) {
        const double nextX = x + step;
        const double nextY = topY + dice.between(-0.3, 0.3) * height;
        const double crest = topY - dice.between(0.5, 1.0) * height;
        d.curveTo(x + step / 2, crest, nextX, nextY);
        x = nextX;
        y = nextY;
    }
    d.lineTo(x, kStageH + 20).lineTo(-20, kStageH + 20).close();
    return d.define(scene);
}

}  // namespace songs
