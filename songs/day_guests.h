// The guests of the sunny scenes, standing among the hopping notes.
#pragma once

#include <optional>

#include "songs/guests.h"

namespace songs {

std::optional<Span> addDog(Scene& scene);
std::optional<Span> addClappingHands(Scene& scene, const Palette& palette);
std::optional<Span> addBasket(Scene& scene);
std::optional<Span> addFoxInABox(Scene& scene);
std::optional<Span> addLassie(Scene& scene, const Palette& palette);
std::optional<Span> addCalendar(Scene& scene, const Palette& palette);

}  // namespace songs
