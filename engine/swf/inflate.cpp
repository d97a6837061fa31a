#include "swf/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "swf/error.h"

namespace swf {

std::vector<uint8_t> inflate(std::span<const uint8_t> data, InflateLimits limits,
                             const char* what) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw Error(std::string(what) + ": cannot start zlib");
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));

    // Grow the output as the stream produces it, so that a lying size field
    // never makes us allocate memory the data cannot fill.
    std::vector<uint8_t> out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() >= limits.maxSize) {
            if (limits.stopAtMax) break;
            // One byte more than the limit tells "exactly at the limit" from "beyond it".
            uint8_t probe;
            z.next_out = &probe;
            z.avail_out = 1;
            status = ::inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) {
                inflateEnd(&z);
                throw Error(std::string(what) + ": inflates to more than " +
                            std::to_string(limits.maxSize) + " bytes");
            }
            break;
        }
        size_t old = out.size();
        size_t grow = std::min(limits.maxSize - old, std::max<size_t>(old, 64 * 1024));
        out.resize(old + grow);
        z.next_out = out.data() + old;
        z.avail_out = static_cast<uInt>(grow);
        status = ::inflate(&z, Z_NO_FLUSH);
        out.resize(old + grow - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_out != 0) break;  // input ran out
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    inflateEnd(&z);
    bool complete = status == Z_STREAM_END || (status == Z_OK && out.size() >= limits.maxSize);
    if (!complete && !(limits.allowTruncated && (status == Z_BUF_ERROR || status == Z_OK))) {
        throw Error(std::string(what) + ": damaged zlib data (" +
                    (z.msg ? z.msg : "stream ends early") + ")");
    }
    return out;
}

}  // namespace swf
