#include "render/text_layout.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace render {

namespace {

swf::Matrix glyphMatrix(double x, double y, double scale) {
    return {scale, 0, 0, scale, x, y};
}

double glyphScale(const swf::Font& font, double height) {
    return height / font.em_square();
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char lead = byte(i);
        size_t length = lead < 0x80         ? 1
                        : (lead >> 5) == 6  ? 2
                        : (lead >> 4) == 14 ? 3
                        : (lead >> 3) == 30 ? 4
                                            : 0;
        bool valid = length > 0 && i + length <= text.size();
        char32_t cp = length == 1   ? lead
                      : length == 2 ? (lead & 0x1F)
                      : length == 3 ? (lead & 0x0F)
                                    : (lead & 0x07);
        for (size_t k = 1; valid && k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid) {
            out.push_back(lead);  // Latin-1
            ++i;
        } else {
            out.push_back(cp);
            i += length;
        }
    }
    return out;
}

// Replaces the entity starting at text[i] ('&'), returning how much it used.
size_t decodeEntity(const std::u32string& text, size_t i, std::u32string& out) {
    static const std::pair<const char*, char32_t> kEntities[] = {
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0}};
    size_t end = text.find(U';', i);
    if (end == std::u32string::npos || end - i > 10) {
        out.push_back(U'&');
        return 1;
    }
    std::string name;
    for (size_t k = i + 1; k < end; ++k) name.push_back(static_cast<char>(text[k] & 0x7F));
    for (const auto& [entity, cp] : kEntities) {
        if (name == entity) {
            out.push_back(cp);
            return end - i + 1;
        }
    }
    if (name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        char32_t cp = 0;
        bool digits = name.size() > (hex ? 2u : 1u);
        for (size_t k = hex ? 2 : 1; k < name.size() && digits; ++k) {
            char c = name[k];
            int v = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
            if (v < 0) digits = false;
            cp = std::min<char32_t>(cp * (hex ? 16 : 10) + static_cast<char32_t>(v < 0 ? 0 : v),
                                    0x10FFFF);
        }
        if (digits) {
            out.push_back(cp);
            return end - i + 1;
        }
    }
    out.push_back(U'&');
    return 1;
}

std::u32string stripHtml(const std::u32string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == U'<') {
            size_t end = text.find(U'>', i);
            if (end == std::u32string::npos) break;
            std::string tag;
            for (size_t k = i + 1; k < end && tag.size() < 8; ++k)
                tag.push_back(static_cast<char>(std::tolower(static_cast<int>(text[k] & 0x7F))));
            // Paragraph ends and line breaks are the tags that change layout.
            if (tag.rfind("br", 0) == 0 || tag.rfind("/p", 0) == 0 || tag.rfind("/li", 0) == 0)
                out.push_back(U'\n');
            i = end + 1;
        } else if (text[i] == U'&') {
            i += decodeEntity(text, i, out);
        } else {
            out.push_back(text[i++]);
        }
    }
    // A closing paragraph at the very end does not add an empty line.
    if (!out.empty() && out.back() == U'\n') out.pop_back();
    return out;
}

struct FieldFont {
    const swf::Font* font = nullptr;
    std::map<char32_t, uint32_t> glyphOf;
    double scale = 0;  // EM units to twips

    double advance(uint32_t glyph, double height) const {
        const swf::Glyph& g = font->glyphs[glyph];
        if (font->has_layout) return g.advance * scale;
        // Fonts without layout carry no advances; half an EM keeps text legible.
        return height / 2;
    }
};

struct Line {
    std::vector<std::pair<uint32_t, double>> glyphs;  // glyph index, x from line start
    double width = 0;
};

}  // namespace

std::u32string plainFieldText(const std::string& text, bool html) {
    std::u32string decoded = decodeUtf8(text);
    std::u32string out = html ? stripHtml(decoded) : decoded;
    // Carriage returns and CR LF pairs are line breaks as well.
    std::u32string normalised;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == U'\r') {
            normalised.push_back(U'\n');
            if (i + 1 < out.size() && out[i + 1] == U'\n') ++i;
        } else {
            normalised.push_back(out[i]);
        }
    }
    return normalised;
}

std::vector<PlacedGlyph> layoutStaticText(const swf::Text& text, const FontLookup& fonts) {
    std::vector<PlacedGlyph> out;
    const swf::Font* font = nullptr;
    uint16_t fontId = 0;
    swf::Rgba color;
    double x = 0, y = 0, height = 0;
    for (const swf::TextRecord& record : text.records) {
        if (record.font_id) {
            fontId = *record.font_id;
            font = fonts ? fonts(fontId) : nullptr;
        }
        if (record.color) color = *record.color;
        if (record.x_offset) x = *record.x_offset;
        if (record.y_offset) y = *record.y_offset;
        if (record.height) height = *record.height;
        for (const swf::GlyphEntry& entry : record.glyphs) {
            if (font && entry.index < font->glyphs.size())
                out.push_back({fontId, entry.index,
                               text.matrix * glyphMatrix(x, y, glyphScale(*font, height)), color});
            x += entry.advance;
        }
    }
    return out;
}

std::vector<PlacedGlyph> layoutEditText(const swf::EditText& field, const FontLookup& fonts) {
    std::vector<PlacedGlyph> out;
    if (!field.initial_text || !field.font_id || !fonts) return out;
    FieldFont ff;
    ff.font = fonts(*field.font_id);
    // Without outlines the text would need a system font; that is not drawn.
    if (!ff.font || ff.font->glyphs.empty() || !field.use_outlines) return out;
    const double height = field.height;
    ff.scale = glyphScale(*ff.font, height);
    for (uint32_t i = 0; i < ff.font->glyphs.size(); ++i)
        ff.glyphOf.emplace(ff.font->glyphs[i].code, i);

    // Players keep a two-pixel gutter inside the field's bounds.
    constexpr double kGutter = 2 * swf::kTwipsPerPixel;
    const double left = field.bounds.x_min + kGutter + field.left_margin;
    const double right = field.bounds.x_max - kGutter - field.right_margin;
    const bool wrap = field.word_wrap && field.multiline;
    const double ascent = ff.font->has_layout ? ff.font->ascent * ff.scale : height * 0.8;
    const double descent = ff.font->has_layout ? ff.font->descent * ff.scale : height * 0.2;
    const double lineStep = ascent + descent + field.leading;

    std::u32string text = plainFieldText(*field.initial_text, field.html);
    if (!field.multiline) std::replace(text.begin(), text.end(), U'\n', U' ');

    // Break the text into lines: at newlines, and at spaces when wrapping.
    std::vector<Line> lines;
    std::vector<bool> paragraphStart;
    Line line;
    bool firstOfParagraph = true;
    size_t lastSpaceGlyph = 0;  // glyph count of the line up to its last space
    double lastSpaceX = 0;
    size_t lastSpaceText = std::u32string::npos;
    auto indent = [&] { return firstOfParagraph ? double(field.indent) : 0.0; };
    auto flush = [&] {
        lines.push_back(std::move(line));
        paragraphStart.push_back(firstOfParagraph);
        line = {};
        lastSpaceText = std::u32string::npos;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            flush();
            firstOfParagraph = true;
            continue;
        }
        auto found = ff.glyphOf.find(c);
        double advance = 0;
        if (found != ff.glyphOf.end()) advance = ff.advance(found->second, height);
        if (c == U' ') {
            lastSpaceGlyph = line.glyphs.size();
            lastSpaceX = line.width;
            lastSpaceText = i;
        }
        if (wrap && c != U' ' && line.width + advance > right - left - indent() &&
            lastSpaceText != std::u32string::npos) {
            // Move the word after the last space down to a new line.
            line.glyphs.resize(lastSpaceGlyph);
            line.width = lastSpaceX;
            size_t restart = lastSpaceText + 1;
            flush();
            firstOfParagraph = false;
            i = restart - 1;
            continue;
        }
        if (found != ff.glyphOf.end()) line.glyphs.emplace_back(found->second, line.width);
        line.width += advance;
    }
    flush();

    const swf::Rgba color = field.color.value_or(swf::Rgba{0, 0, 0, 255});
    double baseline = field.bounds.y_min + kGutter + ascent;
    for (size_t n = 0; n < lines.size(); ++n) {
        // Lines past the field's bottom are hidden by the field's bounds.
        if (baseline - ascent > field.bounds.y_max) break;
        const Line& l = lines[n];
        double start = left + (paragraphStart[n] ? field.indent : 0);
        double room = right - start;
        if (field.align == swf::TextAlign::Right) start += room - l.width;
        if (field.align == swf::TextAlign::Center) start += (room - l.width) / 2;
        for (const auto& [glyph, x] : l.glyphs)
            out.push_back(
                {*field.font_id, glyph, glyphMatrix(start + x, baseline, ff.scale), color});
        baseline += lineStep;
    }
    return out;
}

}  // namespace render
