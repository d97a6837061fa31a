// The system font files the tests read, and a skip when they are missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/debian_fonts.h"

namespace fontfiles {

inline std::filesystem::path path(const std::string& relative) {
    return std::filesystem::path(text::kDebianFontFolder) / relative;
}

inline const std::string kSans = "liberation/LiberationSans-Regular.ttf";
inline const std::string kCjk = "wqy/wqy-microhei.ttc";

inline std::vector<uint8_t> bytes(const std::string& relative) {
    std::ifstream in(path(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace fontfiles

// Skips the test, saying which package to install, when a font is missing.
#define REQUIRE_FONT(relative)                                                    \
    if (!std::filesystem::exists(fontfiles::path(relative)))                      \
    GTEST_SKIP() << fontfiles::path(relative).string() << " is missing (install " \
                 << text::kDebianFontPackages << ")"
