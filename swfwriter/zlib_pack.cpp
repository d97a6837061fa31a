#include "swfwriter/zlib_pack.h"

#include <zlib.h>

#include "swfwriter/error.h"

namespace swfw {

std::vector<uint8_t> zlibPack(std::span<const uint8_t> data) {
    if (data.size() > 0x7FFFFFFFu) throw Error("data too large to compress");
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw Error("zlib compression failed");
    }
    packed.resize(packedSize);
    return packed;
}

}  // namespace swfw
