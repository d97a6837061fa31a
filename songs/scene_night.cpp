// A calm night: a glowing moon, twinkling stars and a star that shoots by
// now and then, for the lullabies.
#include "songs/backdrop.h"
#include "songs/drawing.h"
#include "songs/guests.h"
#include "songs/motion.h"
#include "songs/props.h"
#include "songs/scenes.h"

namespace songs {

namespace {

// A star that turns a little and swells on its own short loop, so that
// every star twinkles even where the root timeline holds it still.
uint16_t defineTwinkle(Scene& scene, swfw::Rgba color) {
    const uint16_t star = defineStar(scene, color);
    return scene.defineSprite(
        {{star,
          [](double phase) {
              return Pose{at(0, 0, 8 * wave(phase, 1), 1 + 0.18 * wave(phase, 1))};
          }}},
        20);
}

uint16_t defineShootingStar(Scene& scene, swfw::Rgba color) {
    Drawing d;
    // The tail points back along the way it came (to the upper left).
    d.paint(
         swfw::FillStyle::linear(swfw::gradientBox(swfw::px(140), swfw::px(10), swfw::px(-70), 0),
                                 {{{0, withAlpha(color, 0)}, {255, withAlpha(color, 220)}}}))
        .moveTo(-140, 0)
        .lineTo(0, -4)
        .lineTo(0, 4)
        .close();
    d.fill(color).star(0, 0, 11, 5, 5);
    return d.define(scene);
}

}  // namespace

void buildNightSky(Scene& scene, const Palette& palette, Guest guest, Dice& dice) {
    scene.add(still(defineSky(scene, palette.skyTop, palette.skyBottom)));

    std::vector<uint16_t> twinkles;
    for (size_t i = 0; i < 3; ++i) twinkles.push_back(defineTwinkle(scene, palette.accents[i]));
    constexpr int kColumns = 6, kRows = 3;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const double x = (column + dice.between(0.2, 0.8)) * kStageW / kColumns;
            const double y = 120 + (row + dice.between(0.1, 0.9)) * 95;
            // Keep clear of the moon.
            if (x > 500 && y < 290) continue;
            const uint16_t twinkle = twinkles[static_cast<size_t>(dice.below(3))];
            const double size = dice.between(0.45, 0.9);
            const int cycles = 1 + dice.below(2);
            const double offset = dice.between(0, 1);
            scene.add(
                {twinkle, [=](double phase) {
                     return Pose{at(x, y, 0, size), fade(0.6 + 0.4 * wave(phase, cycles, offset))};
                 }});
        }
    }

    const uint16_t shooting = defineShootingStar(scene, palette.accents[3]);
    // Most of its path lies off the stage, so it flies by once a loop.
    scene.add({shooting, [](double phase) {
                   const double along = lap(phase, 1, 0.2);
                   return Pose{at(-200 + 4000 * along, 100 + 1072 * along, 15)};
               }});

    constexpr double kMoonX = 610, kMoonY = 200;
    scene.add(still(defineMoon(scene, palette.accents[1], 20), at(kMoonX, kMoonY)));
    const uint16_t z = defineSleepyZ(scene, swfw::rgba(0xFFFFFF, 220));
    for (int i = 0; i < 3; ++i) {
        const double offset = i / 3.0;
        scene.add({z, [=](double phase) {
                       // Each z floats up and away from the moon, growing, and
                       // is gone by the time it starts again.
                       const double age = wrap(phase + offset);
                       return Pose{at(kMoonX - 55 - 60 * age + 6 * wave(age, 1),
                                      kMoonY - 50 - 80 * age, -10, 0.6 + 0.9 * age),
                                   fade(std::sin(std::numbers::pi * age))};
                   }});
    }
    scene.add(still(defineHills(scene, palette.hillFar, 440, 50, dice)));
    scene.add(still(defineHills(scene, palette.hillNear, 500, 30, dice)));
    addGuest(scene, guest, palette);
}

}  // namespace songs
