// Breaking a field's measured characters into lines: at line breaks, and,
// when the field wraps, before the word that would reach past its width
// (between any two Chinese or Japanese characters, which have no spaces
// between words; inside a word only when the word alone is too wide).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace render {

struct MeasuredChar {
    char32_t c = 0;
    double advance = 0;  // twips, letter spacing included
    double ascent = 0;   // of its font at its size, twips
    double descent = 0;
};

// The room of one paragraph's lines.
struct ParagraphRoom {
    double width = 0;   // for text on a line, twips
    double indent = 0;  // the first line starts this far in
};

struct LineSettings {
    double width = 0;   // room for text on a line, twips
    double indent = 0;  // the first line of each paragraph starts this far in
    bool wrap = false;
    // Per paragraph, when they differ (the last one serves those after it);
    // width and indent otherwise.
    std::vector<ParagraphRoom> paragraphs;
};

struct BrokenLine {
    size_t begin = 0;   // first character
    size_t end = 0;     // after the last, line break excluded
    size_t inkEnd = 0;  // after the last that is not a trailing space
    double width = 0;   // of begin..inkEnd
    double ascent = 0;  // largest on the line
    double descent = 0;
    bool firstOfParagraph = false;
    bool lastOfParagraph = false;
};

// An empty text still has one (empty) line; an empty line takes its height
// from the character that ends it.
std::vector<BrokenLine> breakLines(std::span<const MeasuredChar> chars,
                                   const LineSettings& settings);

}  // namespace render
