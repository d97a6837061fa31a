// The one error type of the writer: a value that the SWF format cannot hold
// (a count too large for its field, a colour with alpha where only RGB fits,
// a bit field wider than its length prefix allows) is refused with a message
// that names the structure, never written truncated.
#pragma once

#include <stdexcept>
#include <string>

namespace swfw {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what) : std::runtime_error("swfwriter: " + what) {}
};

}  // namespace swfw
