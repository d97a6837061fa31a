// A looping scene: character definitions plus actors whose pose is a function
// of the loop's phase. Poses are sampled once per frame and written as
// PlaceObject2 tags that carry only what changed, so a still actor costs one
// placement and a moving one a matrix per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "swfwriter/movie.h"
#include "swfwriter/records.h"
#include "swfwriter/tag.h"

namespace songs {

// The stage in twips: 745 x 547 pixels, the player window's client area.
inline constexpr int32_t kStageWidth = 745 * 20;
inline constexpr int32_t kStageHeight = 547 * 20;
// The same in pixels, what scenes are laid out in.
inline constexpr double kStageW = 745;
inline constexpr double kStageH = 547;

struct Pose {
    swfw::Matrix matrix{};
    std::optional<swfw::CxForm> color{};
    std::optional<uint16_t> ratio{};  // morph shapes: 0 is the start shape, 65535 the end
    bool operator==(const Pose&) const = default;
};

// phase runs from 0 at the first frame towards 1. A motion must be periodic
// in it (pose(1) == pose(0)) for the loop to have no seam.
using Motion = std::function<Pose(double phase)>;

struct Actor {
    uint16_t characterId = 0;
    Motion motion;
};

// An actor that stays where it is put.
Actor still(uint16_t characterId, const swfw::Matrix& matrix = {},
            std::optional<swfw::CxForm> color = std::nullopt);

// Writes `frames` frames of the actors, each at its own depth from 1 in
// order (later actors in front).
void animate(swfw::Timeline& timeline, const std::vector<Actor>& actors, int frames);

class Scene {
public:
    explicit Scene(int frames) : frames_(frames) {}

    int frames() const { return frames_; }
    uint16_t newId() { return nextId_++; }

    // Adds a definition tag; returns nothing since the id is the caller's.
    void define(swfw::Tag tag) { definitions_.push_back(std::move(tag)); }
    // Defines a sprite whose own timeline plays the actors for `frames`
    // frames and loops; returns its id.
    uint16_t defineSprite(const std::vector<Actor>& actors, int frames);

    // Actors of the root timeline, back to front.
    void add(Actor actor) { actors_.push_back(std::move(actor)); }

    // The whole root timeline: background colour, definitions, frames.
    void writeTo(swfw::Movie& movie, swfw::Rgba background) const;

private:
    int frames_;
    uint16_t nextId_ = 1;
    std::vector<swfw::Tag> definitions_;
    std::vector<Actor> actors_;
};

}  // namespace songs
