// zlib decompression with a hard output limit, for CWS bodies and bitmap data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace swf {

// Everything the SWF reader inflates stops at this size.
constexpr size_t kMaxInflatedSize = 64u << 20;

struct InflateLimits {
    size_t maxSize = kMaxInflatedSize;
    bool allowTruncated = false;
    bool stopAtMax = false;  // true: output beyond maxSize is dropped, not an error
};

// Inflates a zlib stream; "what" names the data in error messages. Output
// beyond maxSize is an error unless stopAtMax is set. A stream that ends
// early gives what it had when allowTruncated is set, and an error otherwise.
std::vector<uint8_t> inflate(std::span<const uint8_t> data, InflateLimits limits, const char* what);

}  // namespace swf
