#include "songs/day_guests.h"

#include <algorithm>

#include "songs/drawing.h"
#include "songs/motion.h"

namespace songs {

using swfw::rgb;
using swfw::Rgba;
using swfw::rgba;

using swfw::rgb;
using swfw::Rgba;
using swfw::rgba;

// A sitting dog facing us; its tail wags in a sprite of its own.
std::optional<Span> addDog(Scene& scene) {
    const Rgba fur = rgb(0xC68642), dark = rgb(0x6D4C41);
    Drawing tail;
    tail.stroke(fur, 10).moveTo(0, 0).curveTo(22, -8, 30, -38);
    const uint16_t tailId = tail.define(scene);
    const uint16_t wagging = scene.defineSprite(
        {{tailId, [](double phase) { return Pose{at(0, 0, 28 * wave(phase, 2))}; }}}, 20);

    Drawing dog;
    dog.fill(fur).ellipse(0, 0, 42, 48);                 // body
    dog.fill(lighter(fur, 0.5)).ellipse(0, 10, 24, 32);  // chest
    dog.fill(fur).ellipse(-26, 42, 16, 9);               // paws
    dog.fill(fur).ellipse(26, 42, 16, 9);
    dog.fill(fur).circle(0, -66, 36);  // head
    dog.fill(dark).ellipse(-36, -62, 12, 26);
    dog.fill(dark).ellipse(36, -62, 12, 26);
    dog.fill(lighter(fur, 0.5)).ellipse(0, -52, 20, 15);  // muzzle
    dog.fill(rgb(0xE57373)).ellipse(0, -36, 7, 9);        // tongue
    dog.fill(rgb(0x212121)).ellipse(0, -58, 7, 5);        // nose
    dog.fill(rgb(0x212121)).circle(-13, -76, 5);
    dog.fill(rgb(0x212121)).circle(13, -76, 5);
    dog.fill(rgb(0xFFFFFF)).circle(-11, -78, 1.6);
    dog.fill(rgb(0xFFFFFF)).circle(15, -78, 1.6);
    dog.fill(rgb(0xD32F2F)).roundRect(-26, -36, 52, 8, 4);  // collar
    dog.fill(rgb(0xFFC107)).circle(0, -26, 5);
    const uint16_t dogId = dog.define(scene);

    constexpr double kX = 150, kY = kWordsBandTop - 55;  // paws reach 51 px down
    scene.add(still(wagging, at(kX + 34, kY + 30)));
    // A happy bob of the head and body on every beat.
    scene.add(
        {dogId, [=](const Moment& m) { return Pose{at(kX, kY - 5 * bounce(m), 3 * sway(m, 2))}; }});
    return Span{kX - 70, kX + 70};
}

// Two mittened hands that meet in a clap on every beat, with a flash where
// they meet.
std::optional<Span> addClappingHands(Scene& scene, const Palette& palette) {
    const Rgba skin = rgb(0xFFCC80);
    const Rgba cuff = palette.accents[1];
    Drawing hand;  // the right hand, palm edge at x = 0, fingers up
    hand.fill(cuff).roundRect(4, 30, 36, 26, 6);
    hand.fill(skin).roundRect(0, -40, 44, 76, 20);
    hand.fill(skin).ellipse(46, 2, 10, 20);  // thumb
    hand.stroke(darker(skin, 0.25), 2).moveTo(12, -34).lineTo(12, -14);
    hand.stroke(darker(skin, 0.25), 2).moveTo(24, -36).lineTo(24, -14);
    const uint16_t handId = hand.define(scene);
    Drawing flash;
    flash.fill(rgba(0xFFF59D, 230)).star(0, 0, 60, 24, 8);
    flash.fill(rgb(0xFFFFFF)).star(0, 0, 26, 12, 8);
    const uint16_t flashId = flash.define(scene);

    constexpr double kX = 372, kY = 320, kSize = 1.3;
    // How far apart the hands are, 0 to 1: together on the beat, wide open
    // while the music rests.
    auto open = [](const Moment& m) {
        return 1 - m.swing * (1 - std::abs(std::sin(std::numbers::pi * m.beat)));
    };
    auto apart = [=](const Moment& m) { return 4 + 46 * open(m); };
    scene.add({flashId, [=](const Moment& m) {
                   const double shine = std::clamp(1 - open(m) * 3, 0.0, 1.0);
                   return Pose{at(kX, kY - 10, 0, 0.4 + 0.8 * shine), fade(shine)};
               }});
    scene.add({handId, [=](const Moment& m) {
                   return Pose{at(kX - apart(m), kY, 8 * (apart(m) / 50), -kSize, kSize)};
               }});
    scene.add({handId, [=](const Moment& m) {
                   return Pose{at(kX + apart(m), kY, -8 * (apart(m) / 50), kSize, kSize)};
               }});
    return Span{kX - 140, kX + 140};
}

// A green and yellow basket rocking on the grass, a letter hopping out of it.
std::optional<Span> addBasket(Scene& scene) {
    const Rgba green = rgb(0x43A047), yellow = rgb(0xFDD835);
    Drawing basket;  // origin at the middle of its bottom
    basket.stroke(darker(green, 0.2), 8).moveTo(-46, -56).curveTo(0, -150, 46, -56);
    basket.fill(green).moveTo(-60, -60).lineTo(60, -60).lineTo(44, 0).lineTo(-44, 0).close();
    for (int i = 0; i < 3; ++i) {
        const double y = -50 + 16 * i;
        const double inset = 3 + 16.0 * (i + 1) / 4;
        basket.fill(yellow).rect(-60 + inset, y, 120 - 2 * inset, 7);
    }
    basket.fill(yellow).roundRect(-64, -66, 128, 12, 6);
    const uint16_t basketId = basket.define(scene);
    Drawing letter;
    letter.fill(rgb(0xFFFFFF)).rect(-22, -15, 44, 30);
    letter.stroke(rgb(0x90A4AE), 2).moveTo(-22, -15).lineTo(0, 3).lineTo(22, -15);
    letter.fill(rgb(0xE53935)).circle(0, 3, 5);  // a red heart of a seal
    const uint16_t letterId = letter.define(scene);

    constexpr double kX = 560, kY = kWordsBandTop - 5;
    // The letter hops out once a bar; the basket rocks under it.
    scene.add({letterId, [=](const Moment& m) {
                   const double h = bounce(m, m.beatsPerBar);
                   const double rock = sway(m, 2 * m.beatsPerBar);
                   return Pose{at(kX + 10 * rock, kY - 70 - 110 * h, 15 * rock)};
               }});
    scene.add({basketId,
               [=](const Moment& m) { return Pose{at(kX, kY, 6 * sway(m, 2 * m.beatsPerBar))}; }});
    return Span{kX - 80, kX + 80};
}

std::optional<Span> addFoxInABox(Scene& scene) {
    const Rgba fur = rgb(0xF57C00), cream = rgb(0xFFF3E0), ink = rgb(0x3E2723);
    Drawing fox;  // the origin is its chin
    fox.fill(fur).moveTo(-26, -44).lineTo(-32, -80).lineTo(-6, -58).close();
    fox.fill(fur).moveTo(26, -44).lineTo(32, -80).lineTo(6, -58).close();
    fox.fill(ink).moveTo(-24, -52).lineTo(-28, -72).lineTo(-12, -58).close();
    fox.fill(ink).moveTo(24, -52).lineTo(28, -72).lineTo(12, -58).close();
    fox.fill(fur).ellipse(0, -34, 36, 30);
    fox.fill(cream)
        .moveTo(-36, -30)
        .curveTo(-20, -2, 0, 0)
        .curveTo(20, -2, 36, -30)
        .curveTo(0, -16, -36, -30);
    fox.fill(ink).circle(0, -18, 5);
    fox.fill(ink).circle(-13, -40, 4.5);
    fox.fill(ink).circle(13, -40, 4.5);
    fox.fill(rgb(0xFFFFFF)).circle(-11, -42, 1.5);
    fox.fill(rgb(0xFFFFFF)).circle(15, -42, 1.5);
    const uint16_t foxId = fox.define(scene);

    const Rgba card = rgb(0xBCAAA4);
    Drawing box;  // the origin is the middle of its bottom
    box.fill(darker(card, 0.2))
        .moveTo(-60, -84)
        .lineTo(-96, -112)
        .lineTo(-86, -120)
        .lineTo(-50, -84)
        .close();
    box.fill(darker(card, 0.2))
        .moveTo(60, -84)
        .lineTo(96, -112)
        .lineTo(86, -120)
        .lineTo(50, -84)
        .close();
    box.fill(card).rect(-60, -84, 120, 84);
    box.stroke(darker(card, 0.3), 2).moveTo(-60, -84).lineTo(60, -84);
    box.fill(rgba(0x5D4037, 90)).rect(-14, -84, 28, 84);  // tape
    const uint16_t boxId = box.define(scene);

    constexpr double kX = 160, kY = kWordsBandTop - 5;
    // Up it pops, once a bar, and down again behind the box's front.
    scene.add({foxId, [=](const Moment& m) {
                   const double up = bounce(m, m.beatsPerBar);
                   return Pose{at(kX, kY - 96 * up, 8 * sway(m, m.beatsPerBar))};
               }});
    scene.add(still(boxId, at(kX, kY)));
    return Span{kX - 100, kX + 100};
}

std::optional<Span> addLassie(Scene& scene, const Palette& palette) {
    const Rgba skin = rgb(0xFFCC80), hair = rgb(0x8D5524), dress = palette.accents[1];
    Drawing d;  // the origin is between her feet
    d.stroke(skin, 6).moveTo(-10, -40).lineTo(-14, -4);
    d.stroke(skin, 6).moveTo(10, -40).lineTo(14, -4);
    d.fill(rgb(0x212121)).ellipse(-16, -2, 9, 5);
    d.fill(rgb(0x212121)).ellipse(16, -2, 9, 5);
    d.stroke(skin, 6).moveTo(-14, -98).lineTo(-44, -118);  // arms up and out
    d.stroke(skin, 6).moveTo(14, -98).lineTo(44, -118);
    d.fill(dress)
        .moveTo(-12, -104)
        .lineTo(12, -104)
        .lineTo(44, -36)
        .curveTo(0, -26, -44, -36)
        .close();
    d.fill(lighter(dress, 0.5)).rect(-12, -84, 24, 6);  // a sash
    d.fill(hair).circle(-26, -124, 9);                  // pigtails
    d.fill(hair).circle(26, -124, 9);
    d.fill(skin).circle(0, -128, 20);
    d.fill(hair)
        .moveTo(-21, -128)
        .curveTo(-20, -154, 0, -150)
        .curveTo(20, -154, 21, -128)
        .curveTo(0, -140, -21, -128);
    d.fill(rgb(0x212121)).circle(-7, -128, 2.5);
    d.fill(rgb(0x212121)).circle(7, -128, 2.5);
    d.stroke(rgb(0xC62828), 2).moveTo(-6, -118).curveTo(0, -113, 6, -118);
    d.fill(rgba(0xFF8A80, 110)).circle(-12, -121, 4);
    d.fill(rgba(0xFF8A80, 110)).circle(12, -121, 4);
    const uint16_t lassieId = d.define(scene);
    constexpr double kX = 170, kY = kWordsBandTop - 10;
    // This way for a bar and that way for the next, with a little hop on
    // every beat.
    scene.add({lassieId, [=](const Moment& m) {
                   const double way = sway(m, 2 * m.beatsPerBar);
                   return Pose{at(kX + 14 * way, kY - 10 * bounce(m), 12 * way)};
               }});
    return Span{kX - 80, kX + 80};
}

namespace {

// A page of the calendar: a coloured top and a grid of days.
void drawPage(Drawing& d, Rgba top, Rgba mark) {
    d.fill(rgb(0xFFFFFF)).roundRect(-60, -70, 120, 140, 8);
    d.fill(top).roundRect(-60, -70, 120, 34, 8);
    d.fill(top).rect(-60, -50, 120, 14);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            const bool marked = row == 2 && column == 3;
            d.fill(marked ? mark : rgb(0xCFD8DC)).rect(-52 + column * 21, -28 + row * 23, 16, 17);
        }
    }
}

}  // namespace

std::optional<Span> addCalendar(Scene& scene, const Palette& palette) {
    const Rgba wood = rgb(0x8D6E63);
    Drawing stand;
    stand.stroke(wood, 6).moveTo(-30, 60).lineTo(-50, 150);
    stand.stroke(wood, 6).moveTo(30, 60).lineTo(50, 150);
    drawPage(stand, palette.accents[0], palette.accents[3]);
    stand.stroke(rgb(0x455A64), 4).moveTo(-30, -78).lineTo(-30, -62);
    stand.stroke(rgb(0x455A64), 4).moveTo(30, -78).lineTo(30, -62);
    const uint16_t standId = stand.define(scene);
    Drawing page;
    drawPage(page, palette.accents[0], palette.accents[3]);
    const uint16_t pageId = page.define(scene);

    constexpr double kX = 160, kY = 335;
    scene.add(still(standId, at(kX, kY)));
    // Once a loop the top page tears off and flutters away; the page under
    // it looks the same, so the next one is simply there again.
    scene.add({pageId, [=](double phase) {
                   const double t = wrap(phase) / 0.6;
                   if (t >= 1) return Pose{at(kX, kY), fade(0)};
                   const double eased = t * t;
                   return Pose{at(kX + 320 * eased, kY - 180 * eased + 30 * std::sin(kTau * t),
                                  200 * eased, 1 - 0.5 * eased),
                               fade(1 - t)};
               }});
    return Span{kX - 80, kX + 80};
}

}  // namespace songs
