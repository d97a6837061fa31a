#include "swf/error.h"

#include "swf/tag_code.h"

namespace swf {

namespace {

std::string describe(const std::string& what, uint16_t tag_code, size_t offset) {
    return std::string(tag_name(tag_code)) + " (tag " + std::to_string(tag_code) + ") at offset " +
           std::to_string(offset) + ": " + what;
}

}  // namespace

Error::Error(const std::string& what, uint16_t tag_code, size_t offset)
    : std::runtime_error(describe(what, tag_code, offset)), tag_code_(tag_code) {}

}  // namespace swf
