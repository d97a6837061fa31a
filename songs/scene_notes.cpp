// Notes hopping over sunny hills, for the lively songs, with the song's own
// guest among them.
#include <algorithm>

#include "songs/backdrop.h"
#include "songs/drawing.h"
#include "songs/guests.h"
#include "songs/motion.h"
#include "songs/props.h"
#include "songs/scenes.h"

namespace songs {

namespace {

// Clouds sway a little where they are; they never cross the stage, which
// would be far too quick for a three-second loop.
void addClouds(Scene& scene, Dice& dice, int count, Span room) {
    const uint16_t cloud = defineCloud(scene, swfw::rgba(0xFFFFFF, 235));
    for (int i = 0; i < count; ++i) {
        const double x = room.from + (room.to - room.from) * (i + dice.between(0.2, 0.8)) / count;
        const double y = dice.between(150, 230);
        const double scale = dice.between(0.45, 0.8);
        const double offset = dice.between(0, 1);
        scene.add({cloud, [=](double phase) {
                       return Pose{at(x + 12 * wave(phase, 1, offset), y, 0, scale)};
                   }});
    }
}

}  // namespace

void buildBouncingNotes(Scene& scene, const Palette& palette, Guest guest, Dice& dice) {
    scene.add(still(defineSky(scene, palette.skyTop, palette.skyBottom)));
    const uint16_t sun = defineSun(scene, 20);
    const bool sunOnLeft = dice.below(2) == 0;
    scene.add(still(sun, at(sunOnLeft ? 95 : kStageW - 95, 175, 0, 0.8)));
    // The clouds keep to the other side of the sky.
    addClouds(scene, dice, 2, sunOnLeft ? Span{260, kStageW - 80} : Span{80, kStageW - 260});
    scene.add(still(defineHills(scene, palette.hillFar, 400, 60, dice)));
    scene.add(still(defineHills(scene, palette.hillNear, 470, 40, dice)));

    const std::optional<Span> taken = addGuest(scene, guest, palette);
    std::vector<uint16_t> notes;
    for (size_t i = 0; i < palette.accents.size(); ++i) {
        notes.push_back(guest == Guest::Beanbags
                            ? defineBeanbag(scene, palette.accents[i])
                            : defineNote(scene, palette.accents[i], i % 2 == 0));
    }
    constexpr int kNotes = 7;
    for (int i = 0; i < kNotes; ++i) {
        const uint16_t note = notes[static_cast<size_t>(i) % notes.size()];
        const double x = 70 + (kStageW - 140) * (i + dice.between(0.3, 0.7)) / kNotes;
        if (taken && taken->holds(x)) continue;
        const double ground = dice.between(kWordsBandTop - 55, kWordsBandTop - 10);
        const double height = dice.between(90, 170);
        // Some land on every beat, some on every other one, half of those on
        // the off beats.
        const double beats = dice.below(2) == 0 ? 2 : 1;
        const double offset = dice.between(0, 1) < 0.5 ? 0 : 1;
        const double size = dice.between(0.9, 1.25);
        scene.add({note, [=](const Moment& m) {
                       const double h = bounce(m, beats, offset);
                       // Squashed as it lands, stretched as it leaves the
                       // ground; standing up straight while the music rests.
                       const double squash = std::clamp(h * 4 + (1 - m.swing), 0.0, 1.0);
                       const double sy = size * (0.8 + 0.2 * squash);
                       const double sx = size * (1.15 - 0.15 * squash);
                       const double tilt = 12 * sway(m, 2 * beats, offset - beats / 2);
                       return Pose{at(x, ground - height * h, tilt, sx, sy)};
                   }});
    }
}

}  // namespace songs
