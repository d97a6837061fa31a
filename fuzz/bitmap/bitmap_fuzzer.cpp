// Feeds arbitrary bytes to the engine's bitmap decoding as the body of one of
// the bitmap tags, so that the JPEG checks and cleaning, stb_image (JPEG, PNG,
// GIF), the JPEG alpha plane and the lossless formats see hostile data. The
// first byte picks the tag; DefineBits takes its JPEGTables from the front of
// the rest, after a 16-bit length. Whatever decodes must be a whole image of
// premultiplied pixels, which is what the renderer counts on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "swf/error.h"
#include "swf/parsers.h"

namespace {

swf::Bitmap decode(uint8_t tag, std::span<const uint8_t> body) {
    switch (tag % 5) {
        case 0: {
            const size_t length = body.size() < 2 ? 0 : body[0] | body[1] << 8;
            body = body.subspan(std::min<size_t>(body.size(), 2));
            const auto tables = body.first(std::min(length, body.size()));
            swf::Reader r(body.subspan(tables.size()), 10);
            return swf::readDefineBits(r, tables);
        }
        case 1:
        case 2: {
            swf::Reader r(body, 10);
            return swf::readDefineBitsJpeg(r, tag % 5 + 1);
        }
        default: {
            swf::Reader r(body, 10);
            return swf::readDefineBitsLossless(r, tag % 5 - 2);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        const swf::Bitmap b = decode(data[0], std::span(data + 1, size - 1));
        if (b.width < 0 || b.height < 0) __builtin_trap();
        if (b.pixels.size() != size_t(b.width) * size_t(b.height) * 4) __builtin_trap();
        for (size_t i = 0; i < b.pixels.size(); i += 4) {
            const uint8_t alpha = b.pixels[i + 3];
            if (b.pixels[i] > alpha || b.pixels[i + 1] > alpha || b.pixels[i + 2] > alpha) {
                __builtin_trap();
            }
        }
    } catch (const swf::Error&) {
        // Refusing bad input with swf::Error is the expected outcome.
    }
    return 0;
}
