#include "songs/morph.h"

#include <stdexcept>

#include "swfwriter/records.h"

namespace songs {

uint16_t defineMorph(Scene& scene, const Drawing& start, const Drawing& end,
                     std::vector<swfw::MorphFillStyle> fills) {
    if (fills.size() != start.shape().fills.size()) {
        throw std::invalid_argument("a morph needs one fill for each part of its start drawing");
    }
    swfw::DefineMorphShape d;
    d.id = scene.newId();
    d.fills = std::move(fills);
    d.start = start.shape().records;
    d.end = swfw::movesAndEdges(end.shape().records);
    scene.define(swfw::defineMorphShape(d));
    return d.id;
}

uint16_t defineHalo(Scene& scene, swfw::Rgba color, double startRadius, double endRadius) {
    Drawing small, large;
    small.fill(color).circle(0, 0, startRadius);
    large.fill(color).circle(0, 0, endRadius);
    swfw::MorphFillStyle glow;
    glow.type = swfw::FillType::RadialGradient;
    glow.startMatrix =
        swfw::gradientBox(swfw::px(2 * startRadius), swfw::px(2 * startRadius), 0, 0);
    glow.endMatrix = swfw::gradientBox(swfw::px(2 * endRadius), swfw::px(2 * endRadius), 0, 0);
    swfw::Rgba clear = color;
    clear.a = 0;
    swfw::Rgba faint = color;
    faint.a = static_cast<uint8_t>(color.a * 2 / 3);
    glow.stops = {{0, color, 0, faint}, {255, clear, 255, clear}};
    return defineMorph(scene, small, large, {glow});
}

}  // namespace songs
