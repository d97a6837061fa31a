// Font names as movies spell them, reduced to what a font catalog looks up:
// lower case, trimmed, and each common Windows font's generic kind, so that
// a movie asking for "Verdana" on a system without it still gets a sans face.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The generic names the format defines, plus one for Chinese, Japanese and
// Korean faces.
inline constexpr std::string_view kSans = "_sans";
inline constexpr std::string_view kSerif = "_serif";
inline constexpr std::string_view kTypewriter = "_typewriter";
inline constexpr std::string_view kCjk = "_cjk";

// ASCII letters lowered, surrounding spaces dropped; other bytes (UTF-8
// names such as 宋体) kept as they are.
std::string normalizedFontName(std::string_view name);

// The generic kind of a normalized name: one of the four above. Names not
// known here are taken as sans, which is what a system would substitute
// for most of them.
std::string_view genericFontName(std::string_view normalized);

}  // namespace text
