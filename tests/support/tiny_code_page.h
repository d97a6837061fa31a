// A two-character double-byte code page for tests of old movies' text: the
// GBK pairs D6 D0 (中) and CE C4 (文); any other byte above 0x7F reads as the
// replacement character, as a real code page marks what it cannot read.
#pragma once

#include <string>
#include <string_view>

#include "swf/legacy_text.h"

namespace mivo_test {

inline const std::string kGbkZhong = "\xD6\xD0", kGbkWen = "\xCE\xC4";

class TinyCodePage final : public swf::LegacyText {
public:
    std::string toUtf8(std::string_view bytes) const override {
        std::string out;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) < 0x80) {
                out += bytes[i];
            } else if (bytes.substr(i, 2) == kGbkZhong) {
                out += "中";
                ++i;
            } else if (bytes.substr(i, 2) == kGbkWen) {
                out += "文";
                ++i;
            } else {
                out += "\xEF\xBF\xBD";
            }
        }
        return out;
    }
};

}  // namespace mivo_test
