#include "songs/scene.h"

#include <stdexcept>

#include "swfwriter/display.h"

namespace songs {

namespace {

swfw::Tag placeFirst(uint16_t depth, uint16_t characterId, const Pose& pose) {
    swfw::Place p = swfw::place(characterId, depth, pose.matrix);
    p.cxform = pose.color;
    p.ratio = pose.ratio;
    return swfw::placeObject2(p);
}

// Only the fields that changed; a colour transform that goes away is reset
// to the identity, since an absent field keeps the old one.
std::optional<swfw::Tag> placeChange(uint16_t depth, const Pose& before, const Pose& now) {
    if (before == now) return std::nullopt;
    swfw::Place p;
    p.depth = depth;
    p.move = true;
    if (now.matrix != before.matrix) p.matrix = now.matrix;
    if (now.color != before.color) p.cxform = now.color.value_or(swfw::CxForm{});
    if (now.ratio != before.ratio) p.ratio = now.ratio.value_or(0);
    return swfw::placeObject2(p);
}

}  // namespace

Actor still(uint16_t characterId, const swfw::Matrix& matrix, std::optional<swfw::CxForm> color) {
    const Pose pose{matrix, color, std::nullopt};
    return {characterId, [pose](double) { return pose; }};
}

void animate(swfw::Timeline& timeline, const std::vector<Actor>& actors, int frames) {
    if (frames < 1) throw std::invalid_argument("a loop needs at least one frame");
    if (actors.size() > 0xFFFF) throw std::invalid_argument("too many actors for the depths");
    std::vector<Pose> last(actors.size());
    for (int frame = 0; frame < frames; ++frame) {
        const double phase = static_cast<double>(frame) / frames;
        for (size_t i = 0; i < actors.size(); ++i) {
            const auto depth = static_cast<uint16_t>(i + 1);
            const Pose pose = actors[i].motion(phase);
            if (frame == 0) {
                timeline.add(placeFirst(depth, actors[i].characterId, pose));
            } else if (auto change = placeChange(depth, last[i], pose)) {
                timeline.add(std::move(*change));
            }
            last[i] = pose;
        }
        timeline.showFrame();
    }
}

uint16_t Scene::defineSprite(const std::vector<Actor>& actors, int frames) {
    swfw::Timeline timeline;
    animate(timeline, actors, frames);
    const uint16_t id = newId();
    define(swfw::defineSprite(id, timeline));
    return id;
}

void Scene::writeTo(swfw::Movie& movie, swfw::Rgba background) const {
    movie.add(swfw::setBackgroundColor(background));
    for (const swfw::Tag& tag : definitions_) movie.add(tag);
    animate(movie.timeline(), actors_, frames_);
}

}  // namespace songs
