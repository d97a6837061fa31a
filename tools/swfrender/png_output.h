// Writes a premultiplied BGRA image as an ordinary (straight alpha) RGBA PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swfrender {

// Returns false when the file cannot be written.
bool writePng(const std::string& path, const std::vector<uint8_t>& premultipliedBgra, int width,
              int height);

}  // namespace swfrender
