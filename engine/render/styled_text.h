// A field's text as characters with formats: plain text takes the field's
// one format; HTML text (<b>, <i>, <u>, <font face size color
// letterspacing>, <a href target>, <br>) changes it character by character, its white space
// condensed when the field says so, and <p align>, <li> and <textformat>
// (margins, indents, leading, tab stops) paragraph by paragraph.
// Paragraphs end at '\n'.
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
    bool kerning = false;      // the embedded font's kerning pairs
    // The link (<a href target>) it is part of, UTF-8; empty outside one.
    std::string url;
    std::string target;
    bool operator==(const CharFormat&) const = default;
};

// The format of a paragraph, in twips; a field's own margins, indent and
// leading are its paragraphs' until HTML says otherwise.
struct ParagraphFormat {
    swf::TextAlign align = swf::TextAlign::Left;
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;       // of its first line
    double blockIndent = 0;  // of every line, inside the margin
    double leading = 0;      // below each of its lines
    bool bullet = false;
    std::vector<double> tabStops;  // from the left of the text, ascending
    bool operator==(const ParagraphFormat&) const = default;
};

struct StyledText {
    std::u32string text;
    std::vector<uint16_t> formatOf;  // per character, into formats
    std::vector<CharFormat> formats;
    std::vector<ParagraphFormat> paragraphs;  // one per paragraph
};

// The paragraph formats a field gives its text.
ParagraphFormat fieldParagraph(const swf::TextField& field);

// Bytes that are not UTF-8 are taken as Latin-1; "\r" and "\r\n" are line
// breaks as well as "\n". A field that is not multiline has one line.
StyledText styledFieldText(const swf::TextField& field);

// The field's text as code points with '\n' for line breaks, HTML tags
// dropped and entities decoded.
std::u32string plainFieldText(const std::string& text, bool html);

}  // namespace render
