#include "songs/guests.h"

#include "songs/day_guests.h"
#include "songs/drawing.h"
#include "songs/motion.h"
#include "songs/night_guests.h"

namespace songs {

uint16_t defineBeanbag(Scene& scene, swfw::Rgba color) {
    Drawing d;
    d.fill(darker(color, 0.15)).roundRect(-22, -17, 44, 34, 12);
    d.fill(color).roundRect(-20, -19, 40, 32, 11);
    d.stroke(lighter(color, 0.5), 1.5).roundRect(-15, -14, 30, 22, 7);
    d.fill(swfw::rgba(0xFFFFFF, 110)).ellipse(-9, -11, 6, 3);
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
        case Guest::FoxInABox:
            return addFoxInABox(scene);
        case Guest::Lassie:
            return addLassie(scene, palette);
        case Guest::Calendar:
            return addCalendar(scene, palette);
        case Guest::RockingHorse:
            return addRockingHorse(scene, palette);
        case Guest::Bell:
            return addBell(scene);
        case Guest::Cradle:
            return addCradle(scene, palette);
        case Guest::Angel:
            return addAngel(scene, palette);
        case Guest::Cottage:
            return addCottage(scene, palette);
    }
    return std::nullopt;
}

}  // namespace songs
