#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace e2e {

// The pixels of a window's client area as the screen shows them, read with
// BitBlt from the screen's DC, so the window must be uncovered (PrintWindow
// and the window's own DC give nothing across processes under Wine). Pixels
// are 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool Empty() const { return pixels.empty(); }
    // How many pixels are not `rgb`.
    size_t CountOther(std::uint32_t rgb) const;
    size_t DistinctColours() const;
    // The colour most pixels have.
    std::uint32_t Dominant() const;
    // A hash of the size and every pixel: equal pictures, equal fingerprints.
    std::uint64_t Fingerprint() const;
};

Picture Capture(HWND window);

// A COLORREF (0xBBGGRR) as 0xRRGGBB.
std::uint32_t Rgb(COLORREF colour);

}  // namespace e2e
