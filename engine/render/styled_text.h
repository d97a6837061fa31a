// A field's text as characters with formats: plain text takes the field's
// one format; HTML text (<b>, <i>, <u>, <font face size color
// letterspacing>, <p align>, <br>) changes it character by character, its
// white space condensed when the field says so. Paragraphs end at '\n'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/text_field.h"
#include "swf/types.h"

namespace render {

struct CharFormat {
    std::string font;
    double size = 240;  // twips
    swf::Rgba color{0, 0, 0, 255};
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double letterSpacing = 0;  // twips
    bool operator==(const CharFormat&) const = default;
};

struct StyledText {
    std::u32string text;
    std::vector<uint16_t> formatOf;  // per character, into formats
    std::vector<CharFormat> formats;
    std::vector<swf::TextAlign> paragraphAlign;  // one per paragraph
};

// Bytes that are not UTF-8 are taken as Latin-1; "\r" and "\r\n" are line
// breaks as well as "\n". A field that is not multiline has one line.
StyledText styledFieldText(const swf::TextField& field);

// The field's text as code points with '\n' for line breaks, HTML tags
// dropped and entities decoded.
std::u32string plainFieldText(const std::string& text, bool html);

}  // namespace render
