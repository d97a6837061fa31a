#pragma once

namespace platform {

// Twips are 1/1440 of an inch, the window designer's unit of length.
constexpr int kTwipsPerInch = 1440;

// `twips` in pixels at `dots_per_inch`, rounded to the nearest pixel (halves
// away from zero).
int TwipsToPixels(int twips, int dots_per_inch);

}  // namespace platform
