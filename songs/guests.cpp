#include "songs/guests.h"

#include <algorithm>

#include "songs/drawing.h"
#include "songs/motion.h"
#include "songs/night_guests.h"

namespace songs {

namespace {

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

    constexpr double kX = 150, kY = 440;
    scene.add(still(wagging, at(kX + 34, kY + 30)));
    // A happy bob of the head and body, twice a loop.
    scene.add({dogId, [=](double phase) {
                   return Pose{at(kX, kY - 4 * hop(phase, 4), 3 * wave(phase, 2))};
               }});
    return Span{kX - 70, kX + 70};
}

// Two mittened hands that meet in a clap four times a loop, with a flash
// where they meet.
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
    auto apart = [](double phase) { return 4 + 46 * hop(phase, 4, 0.1); };
    scene.add({flashId, [=](double phase) {
                   const double h = hop(phase, 4, 0.1);
                   const double shine = std::clamp(1 - h * 3, 0.0, 1.0);
                   return Pose{at(kX, kY - 10, 0, 0.4 + 0.8 * shine), fade(shine)};
               }});
    scene.add({handId, [=](double phase) {
                   return Pose{at(kX - apart(phase), kY, 8 * (apart(phase) / 50), -kSize, kSize)};
               }});
    scene.add({handId, [=](double phase) {
                   return Pose{at(kX + apart(phase), kY, -8 * (apart(phase) / 50), kSize, kSize)};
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

    constexpr double kX = 560, kY = 470;
    scene.add({letterId, [=](double phase) {
                   const double h = hop(phase, 2, 0.25);
                   return Pose{
                       at(kX + 10 * wave(phase, 2), kY - 70 - 110 * h, 15 * wave(phase, 2))};
               }});
    scene.add({basketId, [=](double phase) { return Pose{at(kX, kY, 6 * wave(phase, 2))}; }});
    return Span{kX - 80, kX + 80};
}

}  // namespace

uint16_t defineBeanbag(Scene& scene, Rgba color) {
    Drawing d;
    d.fill(darker(color, 0.15)).roundRect(-22, -17, 44, 34, 12);
    d.fill(color).roundRect(-20, -19, 40, 32, 11);
    d.stroke(lighter(color, 0.5), 1.5).roundRect(-15, -14, 30, 22, 7);
    d.fill(rgba(0xFFFFFF, 110)).ellipse(-9, -11, 6, 3);
    return d.define(scene);
}

std::optional<Span> addGuest(Scene& scene, Guest guest, const Palette& palette) {
    switch (guest) {
        case Guest::None:
        case Guest::Beanbags:
            return std::nullopt;
        case Guest::Dog:
            return addDog(scene);
        case Guest::ClappingHands:
            return addClappingHands(scene, palette);
        case Guest::Basket:
            return addBasket(scene);
        case Guest::RockingHorse:
            return addRockingHorse(scene, palette);
        case Guest::Bell:
            return addBell(scene);
        case Guest::Cradle:
            return addCradle(scene, palette);
        case Guest::Angel:
            return addAngel(scene, palette);
    }
    return std::nullopt;
}

}  // namespace songs
