#include "songs/scenes.h"

#include "songs/motion.h"

namespace songs {

Tempo tempoOf(SceneKind kind) {
    switch (kind) {
        case SceneKind::BouncingNotes:
            return {20, 60};
        case SceneKind::NightSky:
        case SceneKind::FallingLeaves:
        case SceneKind::SnowyTree:
        case SceneKind::FlyingBirds:
            return {20, 80};
        case SceneKind::RisingBalloons:
        case SceneKind::Train:
            return {20, 100};
    }
    return {20, 60};
}

void buildScene(Scene& scene, const Song& song) {
    // Each song scatters its things differently, the same way on every run.
    Dice dice(static_cast<uint32_t>(song.number));
    switch (song.scene) {
        case SceneKind::BouncingNotes:
            return buildBouncingNotes(scene, song.palette, song.guest, dice);
        case SceneKind::NightSky:
            return buildNightSky(scene, song.palette, song.guest, dice);
        case SceneKind::FallingLeaves:
            return buildFallingLeaves(scene, song.palette, dice);
        case SceneKind::RisingBalloons:
            return buildRisingBalloons(scene, song.palette, dice);
        case SceneKind::Train:
            return buildTrain(scene, song.palette, dice);
        case SceneKind::SnowyTree:
            return buildSnowyTree(scene, song.palette, dice);
        case SceneKind::FlyingBirds:
            return buildFlyingBirds(scene, song.palette, dice);
    }
}

}  // namespace songs
