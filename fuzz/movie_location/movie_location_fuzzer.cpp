// Feeds arbitrary Movie and Base values to the movie control's reading of a
// movie location. The bytes are UTF-16 code units, as the control receives
// them: the Movie value, then after a zero unit the Base value. Whatever is
// accepted is a Windows path: no forward slashes, and never empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "movie_location.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring values[2];
    size_t which = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<wchar_t>(data[i] | data[i + 1] << 8);
        if (unit == 0 && which == 0) {
            which = 1;
        } else {
            values[which] += unit;
        }
    }
    const auto path = flashctl::localMoviePath(values[0], values[1]);
    if (path && (path->empty() || path->find(L'/') != std::wstring::npos)) __builtin_trap();
    return 0;
}
