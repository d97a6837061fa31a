// A look through a JPEG stream's markers before stb_image decodes it. The
// stb_image Debian ships trusts the tables it is given: a Huffman table of
// more than 256 codes, an over-full one, or a scan that uses a table never
// defined sends it reading and writing outside its arrays. Streams like that
// are refused here instead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace swf {

// What is wrong with the stream's tables and scan headers, or nothing. The
// entropy-coded data itself is not checked.
std::optional<std::string> jpegTableProblem(std::span<const uint8_t> jpeg);

}  // namespace swf
