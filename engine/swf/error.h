// The one error type of the SWF reader: whatever is wrong with a movie's bytes
// ends up here, with enough context to find the faulty spot in a hex dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace swf {

class Error : public std::runtime_error {
public:
    // A problem outside any tag (the file header, the inflater).
    explicit Error(const std::string& what) : std::runtime_error(what) {}

    // A problem inside a tag: the message names the tag and the file offset
    // (in the uncompressed file) where reading went wrong; for a tag whose
    // header is at fault, the offset of that header.
    Error(const std::string& what, uint16_t tagCode, size_t offset);

    std::optional<uint16_t> tagCode() const { return tagCode_; }

private:
    std::optional<uint16_t> tagCode_;
};

}  // namespace swf
