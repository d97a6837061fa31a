// zlib (RFC 1950) compression at the best level, shared by compressed movies
// and the bitmap tags. The output depends only on the input and zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace swfw {

std::vector<uint8_t> zlibPack(std::span<const uint8_t> data);

}  // namespace swfw
