#include "golden_image.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "png_output.h"

namespace golden {

bool load(const std::string& path, Image& image) {
    // The engine's stb_image is built without stdio.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    if (file.empty() || file.size() > size_t(INT32_MAX)) return false;
    int channels = 0;
    uint8_t* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &image.width,
                                          &image.height, &channels, 4);
    if (!rgba) return false;
    image.bgra.resize(size_t(image.width) * size_t(image.height) * 4);
    for (size_t i = 0; i < image.bgra.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Premultiply as the renderer stores pixels, rounding to nearest.
        for (int c = 0; c < 3; ++c)
            image.bgra[i + 2 - c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
        image.bgra[i + 3] = static_cast<uint8_t>(a);
    }
    stbi_image_free(rgba);
    return true;
}

bool save(const std::string& path, const Image& image) {
    return swfrender::writePng(path, image.bgra, image.width, image.height);
}

Difference compare(const Image& actual, const Image& expected, int tolerance) {
    Difference d;
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.bgra.size() != expected.bgra.size()) {
        d.worst = 255;
        d.different = size_t(actual.width) * size_t(actual.height);
        return d;
    }
    for (size_t i = 0; i < actual.bgra.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(actual.bgra[i + c] - expected.bgra[i + c]));
        d.worst = std::max(d.worst, worst);
        if (worst > tolerance) ++d.different;
    }
    return d;
}

}  // namespace golden
