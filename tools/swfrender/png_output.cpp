#include "png_output.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace swfrender {

bool writePng(const std::string& path, const std::vector<uint8_t>& premultipliedBgra, int width,
              int height) {
    std::vector<uint8_t> rgba(premultipliedBgra.size());
    for (size_t i = 0; i + 3 < premultipliedBgra.size(); i += 4) {
        unsigned b = premultipliedBgra[i], g = premultipliedBgra[i + 1],
                 r = premultipliedBgra[i + 2], a = premultipliedBgra[i + 3];
        if (a != 0 && a != 255) {
            // Round to nearest when dividing the alpha back out.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        rgba[i] = static_cast<uint8_t>(r > 255 ? 255 : r);
        rgba[i + 1] = static_cast<uint8_t>(g > 255 ? 255 : g);
        rgba[i + 2] = static_cast<uint8_t>(b > 255 ? 255 : b);
        rgba[i + 3] = static_cast<uint8_t>(a);
    }
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace swfrender
