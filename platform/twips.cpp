// Unit conversion needs no system call, so it is built natively too and
// tested there.
#include "twips.h"

namespace platform {

int TwipsToPixels(int twips, int dots_per_inch) {
    const long long scaled = static_cast<long long>(twips) * dots_per_inch;
    const long long half = kTwipsPerInch / 2;
    const long long rounded =
        scaled >= 0 ? (scaled + half) / kTwipsPerInch : -((-scaled + half) / kTwipsPerInch);
    return static_cast<int>(rounded);
}

}  // namespace platform
