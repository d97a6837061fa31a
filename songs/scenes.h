// Scene builders, one per kind of scene: each adds its scenery and moving
// things to the scene, back to front, leaving the top of the stage clear
// enough for the title.
#pragma once

#include "songs/motion.h"
#include "songs/scene.h"
#include "songs/song_table.h"

namespace songs {

// How long each kind of scene loops.
struct Tempo {
    double framesPerSecond;
    int frames;
};
Tempo tempoOf(SceneKind kind);

void buildScene(Scene& scene, const Song& song);

void buildBouncingNotes(Scene& scene, const Palette& palette, Guest guest, Dice& dice);
void buildNightSky(Scene& scene, const Palette& palette, Guest guest, Dice& dice);
void buildFallingLeaves(Scene& scene, const Palette& palette, Dice& dice);
void buildRisingBalloons(Scene& scene, const Palette& palette, Dice& dice);
void buildTrain(Scene& scene, const Palette& palette, Dice& dice);
void buildSnowyTree(Scene& scene, const Palette& palette, Dice& dice);
void buildFlyingBirds(Scene& scene, const Palette& palette, Dice& dice);

}  // namespace songs
