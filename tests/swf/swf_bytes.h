// Helpers that spell SWF bytes in tests: bit fields as strings of binary
// digits grouped by field, little-endian integers, tags and whole files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bit_string.h"
#include "swf/reader.h"

namespace swf::test {

using mivo_test::Bytes;
// "01011'00000'10100": bit fields, see bit_string.h.
using mivo_test::bits;
using mivo_test::cat;

Bytes u8(uint8_t v);
Bytes u16(uint16_t v);
Bytes u32(uint32_t v);
Bytes str(std::string_view s);  // zero-terminated

// A tag with a short header, or a long one when forced or needed.
Bytes tag(uint16_t code, const Bytes& body, bool long_header = false);
// A tag header declaring length but followed by body as given (for lies).
Bytes tag_with_length(uint16_t code, uint32_t length, const Bytes& body);

// A whole file: 550x400 px stage, 12 fps, frameCount frames, then tags.
// 'C' compresses the body with zlib; fileLength 0 means "the true length".
Bytes swf_file(uint8_t version, const Bytes& tags, char signature = 'F', uint16_t frame_count = 1,
               uint32_t file_length = 0);

Bytes zlib(const Bytes& data);

inline Reader reader(const Bytes& b, uint8_t version = 10) {
    return Reader(b, version, 0, 0);
}

}  // namespace swf::test
