/*
 * Builds SWF input for the tests from the inside out: integers and strings become tag bodies,
 * bodies get a tag header, and the tags are wrapped in a file header, with zlib applied to the
 * body on request. Lengths are computed unless a test passes its own, so malformed files come from
 * the same code.
 */
#include "swf_bytes.h"

#include <zlib.h>

#include <stdexcept>

namespace swf::test {

Bytes u8(uint8_t v) {
    return {v};
}
Bytes u16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
Bytes u32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
Bytes str(std::string_view s) {
    Bytes out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

Bytes tag_with_length(uint16_t code, uint32_t length, const Bytes& body) {
    // The low six bits hold the length, and 63 there means a u32 length follows, so 62 is the
    // longest short form. Code 9 with length 3 gives 0x0243.
    Bytes header = length < 0x3F ? u16(static_cast<uint16_t>(code << 6 | length))
                                 : cat({u16(static_cast<uint16_t>(code << 6 | 0x3F)), u32(length)});
    return cat({header, body});
}

Bytes tag(uint16_t code, const Bytes& body, bool long_header) {
    if (long_header) {
        return cat({u16(static_cast<uint16_t>(code << 6 | 0x3F)),
                    u32(static_cast<uint32_t>(body.size())), body});
    }
    return tag_with_length(code, static_cast<uint32_t>(body.size()), body);
}

Bytes zlib(const Bytes& data) {
    // compressBound gives the worst case; compress then overwrites size with the actual length.
    uLongf size = compressBound(data.size());
    Bytes out(size);
    if (compress(out.data(), &size, data.data(), data.size()) != Z_OK) {
        throw std::runtime_error("zlib compress failed");
    }
    out.resize(size);
    return out;
}

Bytes swf_file(uint8_t version, const Bytes& tags, char signature, uint16_t frame_count,
               uint32_t file_length) {
    // Stage 0..11000 x 0..8000 twips in 15-bit fields.
    Bytes body = cat({bits("01111'000000000000000'010101011111000'000000000000000'001111101000000"),
                      u16(12 << 8), u16(frame_count), tags});
    // The 8 covers signature, version and this field.
    uint32_t length = file_length ? file_length : static_cast<uint32_t>(body.size() + 8);
    Bytes head = {static_cast<uint8_t>(signature), 'W', 'S', version};
    return cat({head, u32(length), signature == 'C' ? zlib(body) : body});
}

}  // namespace swf::test
