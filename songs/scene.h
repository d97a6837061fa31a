// A scene: character definitions plus actors whose pose is a function of the
// moment: where the frame falls in the scene's own short loop, and in the
// music. Poses are sampled once per frame and written as PlaceObject2 tags
// that carry only what changed, so a still actor costs one placement and a
// moving one a matrix per frame.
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
// While a song is sung its words cover the stage below this line, so
// whatever stands on the ground stands on or above it.
inline constexpr double kWordsBandTop = 455;

struct Pose {
    swfw::Matrix matrix{};
    std::optional<swfw::CxForm> color{};
    std::optional<uint16_t> ratio{};  // morph shapes: 0 is the start shape, 65535 the end
    // Another character in the actor's place (a new line of words).
    std::optional<uint16_t> character{};
    bool operator==(const Pose&) const = default;
};

// Where a frame falls.
struct Moment {
    // The scene's own loop: 0 at its first frame, towards 1. A motion must be
    // periodic in it (the same pose at 1 as at 0) for the loop to have no seam.
    double loop = 0;
    // Beats of the music from the introduction's first downbeat, whole on
    // each beat; bars start where it is a multiple of beatsPerBar.
    double beat = 0;
    int beatsPerBar = 4;
    // How much the figures dance: 1 while the music goes with its beat,
    // easing to 0 before it starts and after it ends.
    double swing = 0;
    // Seconds from the start of the movie.
    double time = 0;

    double bar() const { return beat / beatsPerBar; }
};

using Motion = std::function<Pose(const Moment&)>;

// A motion that follows the scene's own loop alone: phase is Moment::loop.
using LoopMotion = std::function<Pose(double phase)>;

struct Actor {
    Actor(uint16_t id, Motion m, uint16_t clipping = 0)
        : characterId(id), motion(std::move(m)), clips(clipping) {}
    Actor(uint16_t id, LoopMotion m)
        : characterId(id), motion([m = std::move(m)](const Moment& at) { return m(at.loop); }) {}

    uint16_t characterId = 0;
    Motion motion;
    // A clip layer: masks this many actors above it, drawing only where its
    // own shape is.
    uint16_t clips = 0;
};

// An actor that stays where it is put.
Actor still(uint16_t characterId, const swfw::Matrix& matrix = {},
            std::optional<swfw::CxForm> color = std::nullopt);

// Writes a frame of the actors for each moment, each actor at its own depth
// from 1 in order (later actors in front). `soundBlocks`, when given, holds
// a tag for each frame, written first in it.
void animate(swfw::Timeline& timeline, const std::vector<Actor>& actors,
             const std::vector<Moment>& moments,
             const std::vector<swfw::Tag>* soundBlocks = nullptr);

// `frames` moments of a loop and nothing else, for sprites.
std::vector<Moment> loopMoments(int frames);

class Scene {
public:
    // The root timeline: a frame for each moment.
    Scene(std::vector<Moment> moments, double framesPerSecond)
        : moments_(std::move(moments)), framesPerSecond_(framesPerSecond) {}

    int frames() const { return static_cast<int>(moments_.size()); }
    const std::vector<Moment>& moments() const { return moments_; }
    double framesPerSecond() const { return framesPerSecond_; }
    uint16_t newId() { return nextId_++; }

    // Adds a definition tag; returns nothing since the id is the caller's.
    void define(swfw::Tag tag) { definitions_.push_back(std::move(tag)); }
    // Defines a sprite whose own timeline plays the actors for `frames`
    // frames and loops; returns its id.
    uint16_t defineSprite(const std::vector<Actor>& actors, int frames);

    // Actors of the root timeline, back to front.
    void add(Actor actor) { actors_.push_back(std::move(actor)); }

    // Tags written at the start of the first frame, before the definitions
    // (the stream sound's head).
    void head(swfw::Tag tag) { head_.push_back(std::move(tag)); }
    // One tag for each frame, written first in it (the stream sound's blocks).
    void perFrame(std::vector<swfw::Tag> tags) { perFrame_ = std::move(tags); }

    // The whole root timeline: background colour, definitions, frames.
    void writeTo(swfw::Movie& movie, swfw::Rgba background) const;

private:
    std::vector<Moment> moments_;
    double framesPerSecond_;
    std::vector<swfw::Tag> head_;
    std::vector<swfw::Tag> perFrame_;
    uint16_t nextId_ = 1;
    std::vector<swfw::Tag> definitions_;
    std::vector<Actor> actors_;
};

}  // namespace songs
