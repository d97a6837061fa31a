#include "render/line_breaks.h"

#include <algorithm>

namespace render {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Ideographs, kana, Hangul and full-width forms: a line may break between any two.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

class LineBuilder {
public:
    LineBuilder(std::span<const MeasuredChar> chars, const LineSettings& settings)
        : chars_(chars), settings_(settings) {}

    std::vector<BrokenLine> build() {
        size_t start = 0;
        bool firstOfParagraph = true;
        while (start <= chars_.size()) {
            size_t next = 0;
            BrokenLine line = lineFrom(start, firstOfParagraph, next);
            lines_.push_back(line);
            if (next > chars_.size()) break;
            if (line.lastOfParagraph) ++paragraph_;
            firstOfParagraph = line.lastOfParagraph;
            start = next;
            if (start == chars_.size() && !line.lastOfParagraph) break;
        }
        return std::move(lines_);
    }

private:
    // The line starting at `start`; `next` is where the following one starts
    // (past the end when this was the last).
    BrokenLine lineFrom(size_t start, bool firstOfParagraph, size_t& next) const {
        BrokenLine line;
        line.begin = start;
        line.firstOfParagraph = firstOfParagraph;
        ParagraphRoom paragraph{settings_.width, settings_.indent};
        if (!settings_.paragraphs.empty())
            paragraph = settings_.paragraphs[std::min(paragraph_, settings_.paragraphs.size() - 1)];
        const double room = paragraph.width - (firstOfParagraph ? paragraph.indent : 0);
        double x = 0;
        size_t breakAt = start;  // the last place the line may end, 0 chars: none yet
        size_t i = start;
        for (; i < chars_.size(); ++i) {
            const MeasuredChar& ch = chars_[i];
            if (ch.c == U'\n') break;
            if (i > start && (isSpace(chars_[i - 1].c) || breaksAnywhere(ch.c) ||
                              breaksAnywhere(chars_[i - 1].c)))
                breakAt = i;
            if (settings_.wrap && !isSpace(ch.c) && i > start && x + ch.advance > room) {
                // Too wide: end before the word, or here when the word is
                // all there is on the line.
                const size_t end = breakAt > start ? breakAt : i;
                finish(line, end, false);
                next = end;
                while (next < chars_.size() && isSpace(chars_[next].c)) ++next;
                if (next == chars_.size()) next = chars_.size() + 1;
                return line;
            }
            x += ch.advance;
        }
        finish(line, i, true);
        // A line break starts another line, even at the end of the text.
        next = i < chars_.size() ? i + 1 : chars_.size() + 1;
        return line;
    }

    void finish(BrokenLine& line, size_t end, bool lastOfParagraph) const {
        line.end = end;
        line.inkEnd = end;
        while (line.inkEnd > line.begin && isSpace(chars_[line.inkEnd - 1].c)) --line.inkEnd;
        line.lastOfParagraph = lastOfParagraph;
        for (size_t k = line.begin; k < line.inkEnd; ++k) line.width += chars_[k].advance;
        // Heights from what the line holds; an empty line from its break.
        const size_t from = line.begin, to = std::max(end, line.begin + 1);
        for (size_t k = from; k < to && k < chars_.size(); ++k) {
            line.ascent = std::max(line.ascent, chars_[k].ascent);
            line.descent = std::max(line.descent, chars_[k].descent);
        }
    }

    std::span<const MeasuredChar> chars_;
    const LineSettings& settings_;
    std::vector<BrokenLine> lines_;
    size_t paragraph_ = 0;  // of the line being built
};

}  // namespace

std::vector<BrokenLine> breakLines(std::span<const MeasuredChar> chars,
                                   const LineSettings& settings) {
    return LineBuilder(chars, settings).build();
}

}  // namespace render
