#include "raster/internal/blitters.h"

#include <algorithm>

#include "raster/internal/composite.h"

namespace raster {

namespace {
// Pixels fetched from a shader or masked at a time, on the stack.
constexpr int kChunk = 256;

// Shaders step along a chunk from its first pixel, so chunks start where
// they would without a draw area; only the fetching and writing are cut to
// it. write gets the pixels, the colours, their count and where they start
// in the run. replaces: the colours replace the pixels (opaque colours at
// full coverage), so they are fetched straight into them.
template <class Write>
void shadeChunks(const PixelRows& rows, const Shader& shader, int x, int y, int len, Write write,
                 bool replaces = false) {
    uint32_t colors[kChunk];
    for (int done = 0; done < len; done += kChunk) {
        int from = x + done, n = std::min(kChunk, len - done);
        const int skip = rows.cut(from, n);
        if (n <= 0) continue;
        if (replaces) {
            shader.fetch(x + done, y, skip, n, rows.at(from, y));
            continue;
        }
        shader.fetch(x + done, y, skip, n, colors);
        write(rows.at(from, y), colors, n, done + skip);
    }
}

}  // namespace

void ShaderBlitter::span(int x, int y, int len, uint8_t alpha) {
    shadeChunks(
        rows_, shader_, x, y, len,
        [alpha](uint32_t* dst, const uint32_t* src, int n, int) {
            composite::span(dst, src, n, alpha);
        },
        alpha == 255 && shader_.opaque());
}

void ShaderBlitter::mask(int x, int y, int len, const uint8_t* alphas) {
    shadeChunks(rows_, shader_, x, y, len,
                [alphas](uint32_t* dst, const uint32_t* src, int n, int start) {
                    composite::mask(dst, src, n, alphas + start);
                });
}

namespace {

// Whether a run of len pixels from (x, y) meets what the mask wrote: it
// is 0 elsewhere. The run is not cut, so that shaders' chunks start where
// they would without the mask.
bool meetsWritten(const Mask& mask, int x, int y, int len) {
    const IntRect& written = mask.written();
    return y >= written.y0 && y < written.y1 && x < written.x1 && x + len > written.x0;
}

}  // namespace

void MaskedBlitter::span(int x, int y, int len, uint8_t alpha) {
    if (!meetsWritten(mask_, x, y, len)) return;
    uint8_t alphas[kChunk];
    const uint8_t* m = mask_.row(y) + x;
    for (int done = 0; done < len; done += kChunk) {
        const int n = std::min(kChunk, len - done);
        uint8_t any = 0;
        for (int i = 0; i < n; ++i) {
            alphas[i] = uint8_t(composite::div255(uint32_t(m[done + i]) * alpha));
            any |= alphas[i];
        }
        if (any != 0) inner_.mask(x + done, y, n, alphas);
    }
}

void MaskedBlitter::mask(int x, int y, int len, const uint8_t* alphas) {
    if (!meetsWritten(mask_, x, y, len)) return;
    uint8_t scaled[kChunk];
    const uint8_t* m = mask_.row(y) + x;
    for (int done = 0; done < len; done += kChunk) {
        const int n = std::min(kChunk, len - done);
        uint8_t any = 0;
        for (int i = 0; i < n; ++i) {
            scaled[i] = uint8_t(composite::div255(uint32_t(m[done + i]) * alphas[done + i]));
            any |= scaled[i];
        }
        if (any != 0) inner_.mask(x + done, y, n, scaled);
    }
}

void MaskWriter::span(int x, int y, int len, uint8_t alpha) {
    uint8_t* m = mask_.rowToWrite(y, x, x + len) + x;
    for (int i = 0; i < len; ++i)
        m[i] = uint8_t(m[i] + alpha - composite::div255(uint32_t(m[i]) * alpha));
}

void MaskWriter::mask(int x, int y, int len, const uint8_t* alphas) {
    uint8_t* m = mask_.rowToWrite(y, x, x + len) + x;
    for (int i = 0; i < len; ++i) {
        m[i] = uint8_t(m[i] + alphas[i] - composite::div255(uint32_t(m[i]) * alphas[i]));
    }
}

}  // namespace raster
