#include "render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "render/line_breaks.h"
#include "render/styled_text.h"

namespace render {

namespace {

// Players keep a two-pixel gutter inside a field's bounds.
constexpr double kGutter = 2 * swf::kTwipsPerPixel;

// Bulleted paragraphs (<li>, TextFormat.bullet) are moved right to make
// room for the bullet, which hangs in that room. The format does not say
// how far; this is a tab of the width Flash authoring gives lists.
constexpr double kBulletIndent = 18 * swf::kTwipsPerPixel;
constexpr char32_t kBullet = 0x2022;

// Faces without a bold or italic style are thickened by drawing each glyph
// twice, this fraction of the size apart, and slanted by this much.
constexpr double kFakeBoldShift = 1.0 / 24;
constexpr double kFakeItalicSlant = 0.21;

swf::Matrix glyphMatrix(double x, double y, double scale, bool slanted = false) {
    return {scale, 0, slanted ? -kFakeItalicSlant * scale : 0, scale, x, y};
}

double emScale(const swf::Font& font, double height) {
    return height / font.emSquare();
}

// One character as it will be drawn: which glyph of which font, and its
// metrics at its format's size.
struct GlyphChoice {
    uint16_t fontId = 0;
    const text::FontFace* face = nullptr;
    uint32_t glyph = 0;
    bool drawn = false;  // has a glyph to draw
    double scale = 0;    // glyph units to twips
    double advance = 0;  // twips, letter spacing included
    double ascent = 0, descent = 0;
    bool fakeBold = false, fakeItalic = false;
};

// Finds glyphs for the characters of one format: in the field's embedded
// font, or in the device face its font name chooses (with a fallback face,
// per character, for what that face lacks).
class GlyphFinder {
public:
    GlyphFinder(const swf::Font* embedded, text::FontSource* device, const CharFormat& format)
        : embedded_(embedded), device_(device), format_(format) {
        if (embedded_) {
            for (uint32_t i = 0; i < embedded_->glyphs.size(); ++i)
                glyphOf_.emplace(embedded_->glyphs[i].code, i);
            scale_ = emScale(*embedded_, format.size);
            ascent_ = embedded_->hasLayout ? embedded_->ascent * scale_ : format.size * 0.8;
            descent_ = embedded_->hasLayout ? embedded_->descent * scale_ : format.size * 0.2;
            if (format.kerning && embedded_->hasLayout)
                for (const swf::KerningPair& k : embedded_->kerning)
                    kerning_.emplace(std::pair{char32_t(k.left), char32_t(k.right)},
                                     k.adjustment * scale_);
        } else {
            if (device_) main_ = device_->face(format.font, format.bold, format.italic);
            ascent_ = main_ ? main_.face->ascent() * format.size : format.size * 0.8;
            descent_ = main_ ? main_.face->descent() * format.size : format.size * 0.2;
        }
    }

    GlyphChoice find(char32_t c) const {
        GlyphChoice g;
        g.ascent = ascent_;
        g.descent = descent_;
        if (c == U'\n') return g;
        if (embedded_) {
            g.fontId = embedded_->id;
            g.scale = scale_;
            auto found = glyphOf_.find(c);
            if (found != glyphOf_.end()) {
                g.glyph = found->second;
                g.drawn = true;
                // Fonts without layout carry no advances; half an EM keeps
                // text legible.
                g.advance = embedded_->hasLayout ? embedded_->glyphs[g.glyph].advance * scale_
                                                 : format_.size / 2;
            }
        } else if (main_) {
            text::StyledFace face = main_;
            uint32_t glyph = face.face->glyphIndex(c);
            if (glyph == 0 && c >= 0x20) {
                if (text::StyledFace other =
                        device_->fallbackFor(c, format_.bold, format_.italic)) {
                    face = other;
                    glyph = face.face->glyphIndex(c);
                }
            }
            g.face = face.face;
            g.glyph = glyph;
            g.drawn = c >= 0x20;  // a missing glyph shows the face's box
            g.scale = format_.size;
            g.fakeBold = face.fakeBold;
            g.fakeItalic = face.fakeItalic;
            g.advance = face.face->advance(glyph) * format_.size +
                        (g.fakeBold ? format_.size * kFakeBoldShift : 0);
        }
        g.advance += format_.letterSpacing;
        return g;
    }

    // What kerning adds to the advance of left when right follows it: only
    // embedded fonts kern, and only where the format asks.
    double kerning(char32_t left, char32_t right) const {
        auto found = kerning_.find({left, right});
        return found == kerning_.end() ? 0 : found->second;
    }

private:
    const swf::Font* embedded_;
    text::FontSource* device_;
    const CharFormat& format_;
    std::map<char32_t, uint32_t> glyphOf_;
    std::map<std::pair<char32_t, char32_t>, double> kerning_;  // twips
    double scale_ = 0;
    text::StyledFace main_;
    double ascent_ = 0, descent_ = 0;
};

void placeGlyph(std::vector<PlacedGlyph>& out, const GlyphChoice& g, const swf::Matrix& base,
                double x, double y, swf::Rgba color) {
    if (!g.drawn) return;
    out.push_back(
        {g.fontId, g.face, g.glyph, base * glyphMatrix(x, y, g.scale, g.fakeItalic), color});
    if (g.fakeBold)
        out.push_back({g.fontId, g.face, g.glyph,
                       base * glyphMatrix(x + g.scale * kFakeBoldShift, y, g.scale, g.fakeItalic),
                       color});
}

// Selected text is drawn white on black.
constexpr swf::Rgba kHighlight{0, 0, 0, 255};
constexpr swf::Rgba kSelectedText{255, 255, 255, 255};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The field's lines placed in its bounds: alignment, indent, scroll.
class FieldPlacer {
public:
    // bullets: the bullet of each paragraph, in its first character's format.
    FieldPlacer(const swf::TextField& field, const StyledText& styled,
                const std::vector<GlyphChoice>& glyphs, const std::vector<BrokenLine>& lines,
                const std::vector<GlyphChoice>& bullets)
        : field_(field), styled_(styled), glyphs_(glyphs), lines_(lines), bullets_(bullets) {
        size_t paragraph = 0;
        for (const BrokenLine& line : lines_) {
            paragraphOfLine_.push_back(std::min(paragraph, styled_.paragraphs.size() - 1));
            if (line.lastOfParagraph) ++paragraph;
        }
    }

    TextDrawing place() {
        TextDrawing out;
        out.bounds = fittedBounds();
        out.border = field_.border;
        out.borderColor = field_.borderColor;
        out.background = field_.background;
        out.backgroundColor = field_.backgroundColor;
        const size_t firstShown = std::max<uint32_t>(field_.scroll, 1) - 1;
        const std::vector<LinePlace> places = placeLines(out.bounds, firstShown);
        for (size_t n = firstShown; n < lines_.size(); ++n) {
            const BrokenLine& line = lines_[n];
            const LinePlace& at = places[n];
            // Lines below the field's bottom are not seen.
            if (at.top > out.bounds.yMax) break;
            if (paragraphOf(n).bullet && line.firstOfParagraph) {
                const GlyphChoice& bullet = bullets_[paragraphOfLine_[n]];
                placeGlyph(out.glyphs, bullet, swf::Matrix{},
                           at.start - kBulletIndent + (kBulletIndent - bullet.advance) / 2,
                           at.baseline, bulletColor(line));
            }
            placeLine(out, line, at.start, at.baseline, at.spaceExtra);
            const double bottom = at.baseline + line.descent;
            if (at.start < out.bounds.xMin || at.start + line.width > out.bounds.xMax ||
                bottom > out.bounds.yMax)
                out.clipped = true;
        }
        placeCaretAndSelection(out, places, firstShown);
        if (field_.autoSize) out.clipped = false;
        measure(out);
        return out;
    }

private:
    // Where a line goes: its first character's x, its top and baseline, and
    // what each space grows by when justified.
    struct LinePlace {
        double start = 0, top = 0, baseline = 0, spaceExtra = 0;
    };

    // Every line's place, those above the first shown above the field.
    std::vector<LinePlace> placeLines(const swf::Rect& bounds, size_t firstShown) const {
        std::vector<LinePlace> places(lines_.size());
        double top = 0;
        for (size_t n = 0; n < lines_.size(); ++n) {
            const BrokenLine& line = lines_[n];
            const ParagraphFormat& p = paragraphOf(n);
            const double left = bounds.xMin + kGutter + leftOf(p);
            const double right = bounds.xMax - kGutter - p.rightMargin;
            LinePlace& at = places[n];
            at.top = top;
            at.baseline = top + line.ascent;
            double start = left + (line.firstOfParagraph ? p.indent : 0);
            const double room = right - start;
            if (p.align == swf::TextAlign::Right) start += room - line.width;
            if (p.align == swf::TextAlign::Center) start += (room - line.width) / 2;
            if (p.align == swf::TextAlign::Justify && !line.lastOfParagraph) {
                const auto spaces =
                    std::count_if(styled_.text.begin() + static_cast<long>(line.begin),
                                  styled_.text.begin() + static_cast<long>(line.inkEnd), isSpace);
                if (spaces > 0) at.spaceExtra = std::max(0.0, room - line.width) / double(spaces);
            }
            at.start = start - field_.hscroll;
            top = at.baseline + line.descent + p.leading;
        }
        const double shift =
            (firstShown < places.size() ? places[firstShown].top : top) - (bounds.yMin + kGutter);
        for (LinePlace& at : places) {
            at.top -= shift;
            at.baseline -= shift;
        }
        return places;
    }

    // The places between characters, the selection's highlight and the
    // caret.
    void placeCaretAndSelection(TextDrawing& out, const std::vector<LinePlace>& places,
                                size_t firstShown) const {
        const size_t length = styled_.text.size();
        swf::TextPlaces& placed = out.places;
        placed.x.assign(length + 1, 0);
        placed.line.assign(length + 1, 0);
        for (size_t n = 0; n < lines_.size(); ++n) {
            const BrokenLine& line = lines_[n];
            const LinePlace& at = places[n];
            placed.lines.push_back({at.top, at.baseline + line.descent, line.begin, line.end});
            double x = at.start;
            // A later line takes the place where a wrapped line ends.
            for (size_t k = line.begin; k <= std::min(line.end, length); ++k) {
                placed.x[k] = x;
                placed.line[k] = static_cast<uint32_t>(n);
                if (k < line.end)
                    x += glyphs_[k].advance +
                         (k < line.inkEnd && isSpace(styled_.text[k]) ? at.spaceExtra : 0);
            }
        }
        auto shown = [&](size_t n) {
            return n >= firstShown && n < lines_.size() && places[n].top <= out.bounds.yMax;
        };
        const size_t selBegin = std::min<size_t>(field_.selectionBegin, length);
        const size_t selEnd = std::min<size_t>(field_.selectionEnd, length);
        for (size_t n = 0; selBegin < selEnd && n < lines_.size(); ++n) {
            const swf::TextPlaces::Line& box = placed.lines[n];
            const size_t from = std::max(selBegin, box.begin), to = std::min(selEnd, box.end);
            if (!shown(n) || from >= to) continue;
            out.highlights.push_back(
                {twipsRect(placed.x[from], placed.x[to], box.top, box.bottom), kHighlight});
        }
        if (field_.caret) {
            const size_t at = std::min<size_t>(*field_.caret, length);
            const uint32_t n = placed.line[at];
            if (shown(n)) {
                const swf::TextPlaces::Line& box = placed.lines[n];
                const double x = placed.x[at];
                const swf::Rgba color = length == 0 ? styled_.formats[0].color
                                                    : formatAt(std::min(at, length - 1)).color;
                out.caret =
                    TextRect{twipsRect(x, x + swf::kTwipsPerPixel, box.top, box.bottom), color};
            }
        }
        if (!out.highlights.empty() || out.caret) out.clipped = true;
    }

    static swf::Rect twipsRect(double x0, double x1, double y0, double y1) {
        const auto twips = [](double v) { return static_cast<swf::Twips>(std::lround(v)); };
        return {twips(x0), twips(x1), twips(y0), twips(y1)};
    }

    bool selected(size_t k) const { return k >= field_.selectionBegin && k < field_.selectionEnd; }

    void measure(TextDrawing& out) const {
        out.lineCount = static_cast<uint32_t>(lines_.size());
        if (!lines_.empty()) {
            out.ascent = lines_[0].ascent;
            out.descent = lines_[0].descent;
        }
        double below = 0;  // height of the lines from the one tried to the end
        const double room = out.bounds.height() - 2 * kGutter;
        for (size_t n = lines_.size(); n-- > 0;) {
            const BrokenLine& line = lines_[n];
            out.textWidth = std::max(out.textWidth, line.width);
            const double height = line.ascent + line.descent + (n > 0 ? leadingAbove(n) : 0);
            out.textHeight += height;
            below += line.ascent + line.descent + (n + 1 < lines_.size() ? leadingAbove(n + 1) : 0);
            if (below <= room || n + 1 == lines_.size())
                out.maxScroll = static_cast<uint32_t>(n + 1);
        }
        // From the first line shown down, as many as fit; one at least.
        const size_t first = std::min<size_t>(field_.scroll > 0 ? field_.scroll - 1 : 0,
                                              lines_.empty() ? 0 : lines_.size() - 1);
        double used = 0;
        out.bottomScroll = static_cast<uint32_t>(first + 1);
        for (size_t n = first; n < lines_.size(); ++n) {
            used += lines_[n].ascent + lines_[n].descent + (n > first ? leadingAbove(n) : 0);
            if (used > room && n > first) break;
            out.bottomScroll = static_cast<uint32_t>(n + 1);
        }
    }

    void placeLine(TextDrawing& out, const BrokenLine& line, double x, double baseline,
                   double spaceExtra) {
        double underlineFrom = 0;
        for (size_t k = line.begin; k < line.inkEnd; ++k) {
            const GlyphChoice& g = glyphs_[k];
            const CharFormat& format = styled_.formats[styled_.formatOf[k]];
            const bool space = isSpace(styled_.text[k]);
            if (!space)
                placeGlyph(out.glyphs, g, swf::Matrix{}, x, baseline,
                           selected(k) ? kSelectedText : format.color);
            const bool underlined = format.underline;
            const bool runStarts = underlined && (k == line.begin || !formatAt(k - 1).underline ||
                                                  !(formatAt(k - 1).color == format.color));
            if (runStarts) underlineFrom = x;
            x += g.advance + (space ? spaceExtra : 0);
            const bool runEnds =
                underlined && (k + 1 == line.inkEnd || !formatAt(k + 1).underline ||
                               !(formatAt(k + 1).color == format.color));
            if (runEnds) {
                // Under the baseline by a tenth of the size, a fifteenth thick
                // (at least a pixel).
                const double thickness = std::max<double>(swf::kTwipsPerPixel, format.size / 15);
                const double y = baseline + format.size / 10;
                out.underlines.push_back({{static_cast<swf::Twips>(std::lround(underlineFrom)),
                                           static_cast<swf::Twips>(std::lround(x)),
                                           static_cast<swf::Twips>(std::lround(y)),
                                           static_cast<swf::Twips>(std::lround(y + thickness))},
                                          format.color});
            }
        }
    }

    const CharFormat& formatAt(size_t k) const { return styled_.formats[styled_.formatOf[k]]; }

    const ParagraphFormat& paragraphOf(size_t line) const {
        return styled_.paragraphs[paragraphOfLine_[line]];
    }

    // Where a paragraph's lines start, from the gutter.
    static double leftOf(const ParagraphFormat& p) {
        return p.leftMargin + p.blockIndent + (p.bullet ? kBulletIndent : 0);
    }

    // The leading between line n and the one before it: the earlier line's.
    double leadingAbove(size_t n) const { return paragraphOf(n - 1).leading; }

    swf::Rgba bulletColor(const BrokenLine& line) const {
        return line.begin < styled_.text.size() ? formatAt(line.begin).color
                                                : styled_.formats[0].color;
    }

    // Autosize grows or shrinks the field around its text: a field that
    // does not wrap takes the width of its longest line, kept where its
    // alignment anchors it, and every field the height of its lines.
    swf::Rect fittedBounds() const {
        swf::Rect b = field_.bounds;
        if (!field_.autoSize) return b;
        double width = 0, height = 0;
        for (size_t n = 0; n < lines_.size(); ++n) {
            const BrokenLine& line = lines_[n];
            const ParagraphFormat& p = paragraphOf(n);
            width = std::max(width, line.width + (line.firstOfParagraph ? p.indent : 0) +
                                        leftOf(p) + p.rightMargin);
            height += line.ascent + line.descent + (n > 0 ? leadingAbove(n) : 0);
        }
        const auto twips = [](double v) { return static_cast<swf::Twips>(std::lround(v)); };
        b.yMax = b.yMin + twips(height + 2 * kGutter);
        if (!field_.wordWrap) {
            const swf::Twips w = twips(width + 2 * kGutter);
            const swf::TextAlign anchor = field_.autoSizeAnchor.value_or(field_.align);
            if (anchor == swf::TextAlign::Right) {
                b.xMin = b.xMax - w;
            } else if (anchor == swf::TextAlign::Center) {
                b.xMin = (b.xMin + b.xMax - w) / 2;
                b.xMax = b.xMin + w;
            } else {
                b.xMax = b.xMin + w;
            }
        }
        return b;
    }

    const swf::TextField& field_;
    const StyledText& styled_;
    const std::vector<GlyphChoice>& glyphs_;
    const std::vector<BrokenLine>& lines_;
    const std::vector<GlyphChoice>& bullets_;
    std::vector<size_t> paragraphOfLine_;
};

// A tab moves to the next of its paragraph's tab stops (counted from where
// the paragraph's lines start); without one past it, it is as wide as the
// font makes it. Lines are measured as if unwrapped.
void advanceTabs(const StyledText& styled, std::vector<GlyphChoice>& glyphs) {
    size_t paragraph = 0;
    double x = styled.paragraphs[0].indent;
    for (size_t i = 0; i < styled.text.size(); ++i) {
        const ParagraphFormat& p =
            styled.paragraphs[std::min(paragraph, styled.paragraphs.size() - 1)];
        if (styled.text[i] == U'\n') {
            ++paragraph;
            x = styled.paragraphs[std::min(paragraph, styled.paragraphs.size() - 1)].indent;
            continue;
        }
        if (styled.text[i] == U'\t') {
            auto stop = std::upper_bound(p.tabStops.begin(), p.tabStops.end(), x);
            if (stop != p.tabStops.end()) glyphs[i].advance = *stop - x;
        }
        x += glyphs[i].advance;
    }
}

}  // namespace

std::vector<PlacedGlyph> layoutStaticText(const swf::Text& text, const FontLookup& fonts,
                                          text::FontSource* device) {
    std::vector<PlacedGlyph> out;
    const swf::Font* font = nullptr;
    uint16_t fontId = 0;
    text::StyledFace deviceFace;
    swf::Rgba color;
    double x = 0, y = 0, height = 0;
    for (const swf::TextRecord& record : text.records) {
        if (record.fontId) {
            fontId = *record.fontId;
            font = fonts ? fonts(fontId) : nullptr;
            deviceFace = {};
            // Text in a device font keeps its character codes; a system
            // face of the font's name draws them.
            if (font && device && swf::isDeviceFont(*font))
                deviceFace = device->face(font->name, font->bold, font->italic);
        }
        if (record.color) color = *record.color;
        if (record.xOffset) x = *record.xOffset;
        if (record.yOffset) y = *record.yOffset;
        if (record.height) height = *record.height;
        for (const swf::GlyphEntry& entry : record.glyphs) {
            if (font && entry.index < font->glyphs.size()) {
                if (deviceFace) {
                    const char32_t c = font->glyphs[entry.index].code;
                    text::StyledFace face = deviceFace;
                    uint32_t glyph = face.face->glyphIndex(c);
                    if (glyph == 0)
                        if (text::StyledFace other =
                                device->fallbackFor(c, font->bold, font->italic))
                            face = other, glyph = other.face->glyphIndex(c);
                    GlyphChoice g{fontId, face.face, glyph, c > U' ',      height,
                                  0,      0,         0,     face.fakeBold, face.fakeItalic};
                    placeGlyph(out, g, text.matrix, x, y, color);
                } else if (!swf::isDeviceFont(*font)) {
                    out.push_back({fontId, nullptr, entry.index,
                                   text.matrix * glyphMatrix(x, y, emScale(*font, height)), color});
                }
            }
            x += entry.advance;
        }
    }
    return out;
}

TextDrawing layoutTextField(const swf::TextField& field, const FontLookup& fonts,
                            text::FontSource* device) {
    const swf::Font* embedded = field.embeddedFont && fonts ? fonts(*field.embeddedFont) : nullptr;
    // A field that wants outlines it does not have shows no text at all.
    if (field.embedFonts && !embedded) device = nullptr;
    const StyledText styled = styledFieldText(field);
    std::vector<std::unique_ptr<GlyphFinder>> finders;
    for (const CharFormat& format : styled.formats)
        finders.push_back(std::make_unique<GlyphFinder>(embedded, device, format));

    std::vector<GlyphChoice> glyphs;
    glyphs.reserve(styled.text.size());
    for (size_t i = 0; i < styled.text.size(); ++i)
        glyphs.push_back(finders[styled.formatOf[i]]->find(styled.text[i]));
    for (size_t i = 1; i < styled.text.size(); ++i)
        if (styled.formatOf[i] == styled.formatOf[i - 1])
            glyphs[i - 1].advance +=
                finders[styled.formatOf[i]]->kerning(styled.text[i - 1], styled.text[i]);
    advanceTabs(styled, glyphs);
    std::vector<MeasuredChar> measured;
    measured.reserve(styled.text.size());
    for (size_t i = 0; i < styled.text.size(); ++i)
        measured.push_back(
            {styled.text[i], glyphs[i].advance, glyphs[i].ascent, glyphs[i].descent});
    LineSettings settings;
    settings.wrap = field.wordWrap && field.multiline;
    std::vector<GlyphChoice> bullets;
    size_t paragraphStart = 0;
    for (const ParagraphFormat& p : styled.paragraphs) {
        const double room = field.bounds.width() - 2 * kGutter - p.leftMargin - p.rightMargin -
                            p.blockIndent - (p.bullet ? kBulletIndent : 0);
        settings.paragraphs.push_back({room, p.indent});
        const size_t format =
            paragraphStart < styled.formatOf.size() ? styled.formatOf[paragraphStart] : 0;
        bullets.push_back(p.bullet ? finders[format]->find(kBullet) : GlyphChoice{});
        const size_t end = styled.text.find(U'\n', paragraphStart);
        paragraphStart = end == std::u32string::npos ? styled.text.size() : end + 1;
    }
    std::vector<BrokenLine> lines = breakLines(measured, settings);
    if (styled.text.empty()) {
        // An empty field still has a line, as high as its font's.
        const GlyphChoice g = finders[0]->find(U'\n');
        lines.at(0).ascent = g.ascent;
        lines.at(0).descent = g.descent;
    }
    return FieldPlacer(field, styled, glyphs, lines, bullets).place();
}

}  // namespace render
