// A little steam train puffing past the station.
#include "songs/backdrop.h"
#include "songs/drawing.h"
#include "songs/motion.h"
#include "songs/props.h"
#include "songs/scenes.h"

namespace songs {

namespace {

using swfw::rgb;
using swfw::rgba;

constexpr double kRailY = kWordsBandTop - 12;
constexpr double kWheelRadius = 16;

uint16_t defineTrack(Scene& scene) {
    Drawing d;
    d.fill(rgb(0x8D6E63)).rect(0, kRailY - 2, kStageW, 16);
    for (double x = 6; x < kStageW; x += 28) d.fill(rgb(0x5D4037)).rect(x, kRailY, 14, 12);
    d.fill(rgb(0x9E9E9E)).rect(0, kRailY - 4, kStageW, 5);
    return d.define(scene);
}

uint16_t defineStation(Scene& scene, const Palette& palette) {
    Drawing d;
    d.fill(lighter(palette.accents[2], 0.5)).rect(-90, -110, 180, 110);
    d.fill(palette.accents[0]).moveTo(-110, -105).lineTo(0, -165).lineTo(110, -105).close();
    d.fill(rgb(0x6D4C41)).rect(-20, -70, 40, 70);
    d.fill(rgb(0xBBDEFB)).rect(-75, -80, 36, 30);
    d.fill(rgb(0xBBDEFB)).rect(40, -80, 36, 30);
    d.fill(rgb(0xFFFFFF)).circle(0, -125, 14);
    d.stroke(rgb(0x212121), 2).moveTo(0, -125).lineTo(0, -134).moveTo(0, -125).lineTo(7, -125);
    d.fill(rgb(0x9E9E9E)).rect(-120, 0, 240, 10);
    return d.define(scene);
}

// A wheel whose spokes turn on its own loop.
uint16_t defineWheel(Scene& scene) {
    Drawing d;
    d.fill(rgb(0x212121)).circle(0, 0, kWheelRadius);
    d.fill(rgb(0xB0BEC5)).circle(0, 0, kWheelRadius - 4);
    for (int i = 0; i < 2; ++i) {
        const double a = kTau * i / 4;
        const double x = (kWheelRadius - 4) * std::cos(a), y = (kWheelRadius - 4) * std::sin(a);
        d.stroke(rgb(0x37474F), 3).moveTo(-x, -y).lineTo(x, y);
    }
    d.fill(rgb(0x37474F)).circle(0, 0, 4);
    const uint16_t wheel = d.define(scene);
    // Four spokes look the same every quarter turn, so a quarter turn in
    // four frames reads as rolling forwards (any faster and the eye sees the
    // spokes stand still or turn back).
    return scene.defineSprite(
        {{wheel, [](double phase) { return Pose{at(0, 0, turn(phase, 90))}; }}}, 4);
}

uint16_t definePuff(Scene& scene) {
    Drawing d;
    d.paint(
         radial(0, 0, 20, 20,
                {{0, rgba(0xFFFFFF, 230)}, {200, rgba(0xECEFF1, 200)}, {255, rgba(0xECEFF1, 0)}}))
        .circle(0, 0, 20);
    return d.define(scene);
}

// The engine faces right; its origin is where the front wheel meets the rail.
void drawEngine(Drawing& d, const Palette& palette) {
    const swfw::Rgba body = palette.accents[0], trim = palette.accents[3];
    d.fill(trim).rect(-150, -28, 175, 10);
    d.fill(body).roundRect(-100, -78, 105, 52, 10);
    d.fill(darker(body, 0.15)).rect(-155, -118, 62, 92);
    d.fill(trim).rect(-165, -126, 82, 12);
    d.fill(rgb(0xFFF9C4)).rect(-143, -106, 36, 30);
    d.fill(trim).moveTo(-25, -78).lineTo(-33, -122).lineTo(-5, -122).lineTo(-13, -78).close();
    d.fill(palette.accents[2]).circle(-55, -82, 11);
    d.fill(trim).moveTo(5, -30).lineTo(30, -8).lineTo(5, -8).close();
    d.fill(rgb(0xFFEB3B)).circle(4, -60, 7);
}

void drawCar(Drawing& d, double left, swfw::Rgba color, swfw::Rgba trim) {
    d.fill(trim).rect(left - 4, -30, 148, 8);
    d.fill(color).roundRect(left, -96, 140, 68, 8);
    d.fill(lighter(color, 0.3)).rect(left - 6, -104, 152, 10);
    for (double w = left + 14; w < left + 130; w += 42) d.fill(rgb(0xFFF9C4)).rect(w, -84, 28, 26);
}

}  // namespace

void buildTrain(Scene& scene, const Palette& palette, Dice& dice) {
    scene.add(still(defineSky(scene, palette.skyTop, palette.skyBottom)));
    scene.add(still(defineSun(scene, 20), at(90, 180, 0, 0.7)));
    scene.add(still(defineHills(scene, palette.hillFar, 380, 60, dice)));
    scene.add(still(defineHills(scene, palette.hillNear, 440, 25, dice)));
    scene.add(still(defineStation(scene, palette), at(560, kRailY - 20)));
    scene.add(still(defineTrack(scene)));

    const uint16_t wheel = defineWheel(scene);
    const uint16_t puff = definePuff(scene);
    Drawing body;
    drawEngine(body, palette);
    drawCar(body, -310, palette.accents[1], palette.accents[3]);
    drawCar(body, -460, palette.accents[2], palette.accents[3]);
    const uint16_t bodyId = body.define(scene);

    // The train as one sprite: body, wheels and smoke rising from the funnel.
    std::vector<Actor> train;
    const double chimneyX = -19, chimneyY = -122;
    for (int i = 0; i < 3; ++i) {
        const double offset = i / 3.0;
        train.push_back(
            {puff, [=](double phase) {
                 const double age = wrap(phase + offset);
                 // Puffs drift back as the train runs on, grow and fade.
                 return Pose{at(chimneyX - 70 * age, chimneyY - 14 - 90 * age, 0, 0.5 + 1.3 * age),
                             fade(1 - age)};
             }});
    }
    train.push_back(still(bodyId));
    const double wheels[] = {-135, -95, -55, -10, -290, -200, -440, -350};
    for (double x : wheels) train.push_back(still(wheel, at(x, -kWheelRadius)));
    const uint16_t trainId = scene.defineSprite(train, 20);

    scene.add({trainId, [](const Moment& m) {
                   // In from the left, out at the right, once a loop, jolting
                   // on the rails with every beat.
                   const double along = lap(m.loop, 1, 0.05);
                   const double x = -30 + (kStageW + 520) * along;
                   return Pose{at(x, kRailY - 4 - 3 * bounce(m))};
               }});
}

}  // namespace songs
