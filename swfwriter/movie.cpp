#include "swfwriter/movie.h"

#include <cmath>
#include <fstream>

#include "swfwriter/error.h"
#include "swfwriter/zlib_pack.h"

namespace swfw {

Movie::Movie(uint8_t version, Rect frameSize, double frameRate)
    : version_(version), frameSize_(frameSize), frameRate_(frameRate) {
    if (version < 1) throw Error("movie version must be at least 1");
    if (!(frameRate > 0 && frameRate < 256)) throw Error("frame rate must be in (0, 256)");
}

std::vector<uint8_t> Movie::bytes(Compression compression) const {
    // Everything after the 8 bytes of signature, version and length.
    Encoder rest;
    writeRect(rest, frameSize_);
    rest.u16(static_cast<uint32_t>(std::lround(frameRate_ * 256)));
    rest.u16(timeline_.frameCount());
    timeline_.writeTags(rest);
    writeTag(rest, end());
    const std::vector<uint8_t>& body = rest.data();

    const uint64_t total = 8 + body.size();
    if (total > 0xFFFFFFFFu) throw Error("movie larger than 4 GiB");
    Encoder out;
    out.u8(compression == Compression::Zlib ? 'C' : 'F');
    out.u8('W');
    out.u8('S');
    out.u8(version_);
    out.u32(static_cast<uint32_t>(total));
    if (compression == Compression::None) {
        out.bytes(body);
        return out.take();
    }
    const std::vector<uint8_t> packed = zlibPack(body);
    out.bytes(packed);
    return out.take();
}

void Movie::save(const std::filesystem::path& path, Compression compression) const {
    const std::vector<uint8_t> data = bytes(compression);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw Error("cannot open " + path.string() + " for writing");
    file.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    if (!file.flush()) throw Error("cannot write " + path.string());
}

}  // namespace swfw
