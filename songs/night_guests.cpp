#include "songs/night_guests.h"

#include "songs/drawing.h"
#include "songs/motion.h"

namespace songs {

namespace {

using swfw::rgb;
using swfw::Rgba;
using swfw::rgba;

constexpr double kGuestX = 150;
constexpr double kGroundY = kWordsBandTop - 5;

// Rocks about the middle of its rockers, which is its origin: forward for a
// bar, back for the next.
Actor rocking(uint16_t id, double x, double y, double degrees) {
    return {id, [=](const Moment& m) {
                return Pose{at(x, y, degrees * sway(m, 2 * m.beatsPerBar, -m.beatsPerBar / 2.0))};
            }};
}

}  // namespace

std::optional<Span> addRockingHorse(Scene& scene, const Palette& palette) {
    const Rgba coat = rgb(0xFFF3E0), wood = rgb(0x8D6E63), mane = palette.accents[3];
    Drawing d;
    d.stroke(wood, 9).moveTo(-85, -14).curveTo(0, 22, 85, -14);
    d.stroke(wood, 7).moveTo(-40, -52).lineTo(-55, -4);
    d.stroke(wood, 7).moveTo(-25, -52).lineTo(-25, 3);
    d.stroke(wood, 7).moveTo(25, -52).lineTo(25, 3);
    d.stroke(wood, 7).moveTo(40, -52).lineTo(55, -4);
    d.stroke(mane, 8).moveTo(-52, -68).curveTo(-80, -66, -82, -30);  // tail
    d.fill(coat).ellipse(0, -64, 58, 22);                            // body
    d.fill(coat).moveTo(30, -74).lineTo(56, -124).lineTo(78, -112).lineTo(52, -62).close();
    d.fill(coat).ellipse(80, -112, 24, 13);                                   // head
    d.fill(coat).moveTo(60, -122).lineTo(64, -142).lineTo(72, -122).close();  // ear
    d.stroke(mane, 7).moveTo(60, -130).curveTo(40, -110, 32, -76);            // mane
    d.fill(rgb(0x212121)).circle(80, -116, 3);
    d.fill(palette.accents[0]).roundRect(-22, -90, 40, 18, 6);  // saddle
    scene.add(rocking(d.define(scene), kGuestX, kGroundY - 20, 7));
    return Span{kGuestX - 90, kGuestX + 110};
}

std::optional<Span> addBell(Scene& scene) {
    const Rgba wood = rgb(0x6D4C41);
    Drawing frame;
    frame.fill(wood).rect(-60, -210, 10, 210);
    frame.fill(wood).rect(50, -210, 10, 210);
    frame.fill(darker(wood, 0.2)).moveTo(-75, -205).lineTo(0, -245).lineTo(75, -205).close();
    const uint16_t frameId = frame.define(scene);
    Drawing bell;                               // hangs from its origin
    bell.fill(rgb(0x5D4037)).circle(0, 70, 8);  // clapper
    bell.paint(radial(-10, 20, 60, 60,
                      {{0, rgb(0xFFF59D)}, {150, rgb(0xFFC107)}, {255, rgb(0xE65100)}}))
        .moveTo(-10, 4)
        .curveTo(-32, 8, -32, 44)
        .curveTo(-34, 58, -44, 64)
        .lineTo(44, 64)
        .curveTo(34, 58, 32, 44)
        .curveTo(32, 8, 10, 4)
        .close();
    bell.fill(rgb(0xFFB300)).roundRect(-6, -4, 12, 10, 3);
    const uint16_t bellId = bell.define(scene);
    scene.add(still(frameId, at(kGuestX, kGroundY)));
    // Ding on one beat, dong on the next.
    scene.add({bellId, [](const Moment& m) {
                   return Pose{at(kGuestX, kGroundY - 200, 24 * sway(m, 2, -0.5))};
               }});
    return Span{kGuestX - 80, kGuestX + 80};
}

std::optional<Span> addCradle(Scene& scene, const Palette& palette) {
    const Rgba wood = rgb(0xA1887F);
    Drawing d;
    d.stroke(darker(wood, 0.3), 8).moveTo(-90, -16).curveTo(0, 20, 90, -16);
    d.fill(wood).rect(-62, -40, 10, 30);
    d.fill(wood).rect(52, -40, 10, 30);
    d.fill(wood)
        .moveTo(-75, -95)
        .lineTo(75, -95)
        .curveTo(75, -30, 0, -30)
        .curveTo(-75, -30, -75, -95);
    d.fill(rgb(0xFFCC80)).circle(-30, -104, 16);  // the baby
    d.stroke(rgb(0x5D4037), 2).moveTo(-38, -104).curveTo(-34, -100, -30, -104);
    d.fill(palette.accents[2])
        .moveTo(-48, -100)
        .curveTo(0, -116, 72, -98)
        .lineTo(72, -90)
        .lineTo(-48, -90)
        .close();  // blanket
    d.fill(darker(wood, 0.15))
        .moveTo(-78, -95)
        .curveTo(-80, -150, -20, -145)
        .lineTo(-36, -95)
        .close();  // hood
    scene.add(rocking(d.define(scene), kGuestX, kGroundY - 16, 8));
    return Span{kGuestX - 95, kGuestX + 95};
}

std::optional<Span> addAngel(Scene& scene, const Palette& palette) {
    const Rgba robe = rgb(0xFFFFFF), wing = rgba(0xE3F2FD, 230);
    Drawing d;
    d.fill(wing).moveTo(-8, -30).curveTo(-70, -80, -62, -10).curveTo(-40, 0, -8, -10).close();
    d.fill(wing).moveTo(8, -30).curveTo(70, -80, 62, -10).curveTo(40, 0, 8, -10).close();
    d.fill(robe).moveTo(0, -40).lineTo(34, 40).curveTo(0, 50, -34, 40).close();
    d.fill(rgb(0xFFCC80)).circle(0, -52, 16);
    d.fill(palette.accents[1])
        .moveTo(-16, -56)
        .curveTo(-14, -74, 0, -70)
        .curveTo(14, -74, 16, -56)
        .curveTo(0, -64, -16, -56);  // hair
    d.stroke(rgb(0x5D4037), 2).moveTo(-8, -52).curveTo(-5, -49, -2, -52);
    d.stroke(rgb(0x5D4037), 2).moveTo(2, -52).curveTo(5, -49, 8, -52);
    d.stroke(rgb(0xFFD54F), 4).ellipse(0, -80, 16, 5);  // halo
    const uint16_t angelId = d.define(scene);
    Drawing halo;
    halo.paint(radial(0, 0, 90, 90, {{0, rgba(0xFFF9C4, 120)}, {255, rgba(0xFFF9C4, 0)}}))
        .circle(0, 0, 90);
    const uint16_t glow = halo.define(scene);
    constexpr double kX = kGuestX, kY = 330;
    scene.add({glow, [](double phase) {
                   return Pose{at(kX, kY - 10 + 10 * wave(phase, 1), 0, 1 + 0.15 * wave(phase, 2))};
               }});
    // Floating on the scene's loop, leaning with the bars of the music.
    scene.add({angelId, [](const Moment& m) {
                   return Pose{at(kX, kY + 10 * wave(m.loop, 1), 6 * sway(m, 2 * m.beatsPerBar))};
               }});
    return Span{kX - 80, kX + 80};
}

std::optional<Span> addCottage(Scene& scene, const Palette& palette) {
    const Rgba wall = darker(palette.hillFar, 0.1), roof = darker(palette.hillNear, 0.3);
    Drawing house;                            // the origin is the middle of its floor
    house.fill(roof).rect(30, -150, 18, 50);  // chimney
    house.fill(wall).rect(-70, -90, 140, 90);
    house.fill(roof).moveTo(-86, -86).lineTo(0, -150).lineTo(86, -86).close();
    house.fill(darker(wall, 0.3)).roundRect(-16, -50, 32, 50, 6);  // door
    const uint16_t houseId = house.define(scene);
    Drawing window;
    window.paint(radial(0, 0, 40, 40, {{0, rgba(0xFFE082, 140)}, {255, rgba(0xFFE082, 0)}}))
        .circle(0, 0, 40);
    window.fill(rgb(0xFFD54F)).rect(-14, -12, 28, 24);
    window.stroke(darker(wall, 0.3), 2.5).moveTo(0, -12).lineTo(0, 12).moveTo(-14, 0).lineTo(14, 0);
    const uint16_t windowId = window.define(scene);

    constexpr double kX = 160, kY = 480;
    scene.add(still(houseId, at(kX, kY)));
    // A candle's light in the windows, flickering softly.
    for (const double dx : {-42.0, 42.0}) {
        scene.add({windowId, [=](double phase) {
                       return Pose{
                           at(kX + dx, kY - 58),
                           fade(0.8 + 0.12 * wave(phase, 3, dx / 100) + 0.08 * wave(phase, 7))};
                   }});
    }
    return Span{kX - 90, kX + 90};
}

}  // namespace songs
