// What goes wrong when a font file cannot be used: its path (when known)
// and the reason, in one message.
#pragma once

#include <stdexcept>
#include <string>

namespace text {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace text
