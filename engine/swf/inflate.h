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
    size_t max_size = kMaxInflatedSize;
    bool allow_truncated = false;
    bool stop_at_max = false;  // true: output beyond max_size is dropped, not an error
};

// Inflates a zlib stream; "what" names the data in error messages. Output
// beyond max_size is an error unless stop_at_max is set. A stream that ends
// early gives what it had when allow_truncated is set, and an error otherwise.
std::vector<uint8_t> inflate(std::span<const uint8_t> data, InflateLimits limits, const char* what);

}  // namespace swf
