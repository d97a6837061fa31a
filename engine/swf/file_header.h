// The file wrapper: signature, version and length, then the (possibly
// compressed) body that starts with the stage rectangle, rate and frame count.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "swf/movie.h"

namespace swf {

struct DecodedFile {
    Header header;
    // The uncompressed file, header included, so that offsets in errors are
    // the offsets a hex dump of the uncompressed file shows.
    std::vector<uint8_t> bytes;
    size_t tagsOffset = 0;  // where the first tag starts
};

// Checks the signature and version, inflates CWS bodies (up to the declared
// length and never beyond kMaxInflatedSize) and reads the header fields.
// ZWS (LZMA) files are refused with a clear error.
DecodedFile decodeFile(std::span<const uint8_t> bytes);

}  // namespace swf
