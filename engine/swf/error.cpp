#include "swf/error.h"

#include "swf/tag_code.h"

namespace swf {

namespace {

std::string describe(const std::string& what, uint16_t tagCode, size_t offset) {
    return std::string(tagName(tagCode)) + " (tag " + std::to_string(tagCode) + ") at offset " +
           std::to_string(offset) + ": " + what;
}

}  // namespace

Error::Error(const std::string& what, uint16_t tagCode, size_t offset)
    : std::runtime_error(describe(what, tagCode, offset)), tagCode_(tagCode) {}

}  // namespace swf
