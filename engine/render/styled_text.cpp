#include "render/styled_text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace render {

namespace {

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

std::u32string entitiesDecoded(const std::u32string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == U'&')
            i += decodeEntity(text, i, out);
        else
            out.push_back(text[i++]);
    }
    return out;
}

std::string lowerAscii(const std::u32string& text) {
    std::string out;
    for (char32_t c : text)
        out.push_back(static_cast<char>(std::tolower(static_cast<int>(c & 0x7F))));
    return out;
}

// One tag: its lower-case name, whether it closes, and its attributes.
struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::u32string>> attributes;

    const std::u32string* attribute(const char* key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return &v;
        return nullptr;
    }
};

Tag parseTag(const std::u32string& body) {
    Tag tag;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && (body[i] == U' ' || body[i] == U'\t' || body[i] == U'\n')) ++i;
    };
    auto word = [&] {
        size_t start = i;
        while (i < body.size() && body[i] != U' ' && body[i] != U'=' && body[i] != U'\t' &&
               body[i] != U'\n' && body[i] != U'/')
            ++i;
        if (i == start && i < body.size()) ++i;  // a lone '/'
        return body.substr(start, i - start);
    };
    skipSpace();
    if (i < body.size() && body[i] == U'/') {
        ++i;
        tag.closing = true;
    }
    tag.name = lowerAscii(word());
    for (;;) {
        skipSpace();
        if (i >= body.size()) break;
        std::string key = lowerAscii(word());
        skipSpace();
        std::u32string value;
        if (i < body.size() && body[i] == U'=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == U'"' || body[i] == U'\'')) {
                const char32_t quote = body[i++];
                size_t end = body.find(quote, i);
                if (end == std::u32string::npos) end = body.size();
                // Values are written with entities as text is.
                value = entitiesDecoded(body.substr(i, end - i));
                i = end + 1;
            } else {
                value = word();
            }
        }
        if (!key.empty() && key != "/") tag.attributes.emplace_back(key, value);
    }
    return tag;
}

bool parseColor(const std::u32string& value, swf::Rgba& color) {
    std::string hex = lowerAscii(value);
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    const unsigned long rgb = std::stoul(hex, nullptr, 16);
    color.r = static_cast<uint8_t>(rgb >> 16);
    color.g = static_cast<uint8_t>(rgb >> 8);
    color.b = static_cast<uint8_t>(rgb);
    return true;
}

// A number of pixels, possibly signed ("+2" makes the size larger).
bool parsePixels(const std::u32string& value, double& pixels, bool& relative) {
    std::string s = lowerAscii(value);
    relative = !s.empty() && (s[0] == '+' || s[0] == '-');
    char* end = nullptr;
    pixels = std::strtod(s.c_str(), &end);
    return end != s.c_str() && pixels > -1e4 && pixels < 1e4;
}

swf::TextAlign alignNamed(const std::u32string& value, swf::TextAlign otherwise) {
    const std::string a = lowerAscii(value);
    if (a == "left") return swf::TextAlign::Left;
    if (a == "right") return swf::TextAlign::Right;
    if (a == "center") return swf::TextAlign::Center;
    if (a == "justify") return swf::TextAlign::Justify;
    return otherwise;
}

class HtmlReader {
public:
    static constexpr size_t kMaxFormats = 1024;

    HtmlReader(const swf::TextField& field, CharFormat base)
        : condenseWhite_(field.condenseWhite),
          stack_{{"", std::move(base), fieldParagraph(field)}} {
        out_.paragraphs.push_back(stack_.back().paragraph);
    }

    StyledText read(const std::u32string& html) {
        for (size_t i = 0; i < html.size();) {
            if (html[i] == U'<') {
                const size_t end = html.find(U'>', i);
                if (end == std::u32string::npos) break;
                apply(parseTag(html.substr(i + 1, end - i - 1)));
                i = end + 1;
            } else if (html[i] == U'&') {
                std::u32string decoded;
                i += decodeEntity(html, i, decoded);
                add(decoded[0]);
            } else if (condenseWhite_ && isMarkupSpace(html[i])) {
                // One space for the run, none at the start of a line.
                if (!out_.text.empty() && out_.text.back() != U' ' && out_.text.back() != U'\n')
                    add(U' ');
                ++i;
            } else {
                add(html[i++]);
            }
        }
        // A closing paragraph at the very end does not add an empty line.
        if (!out_.text.empty() && out_.text.back() == U'\n') {
            out_.text.pop_back();
            out_.formatOf.pop_back();
            out_.paragraphs.pop_back();
        }
        return std::move(out_);
    }

private:
    void add(char32_t c) {
        const CharFormat& format = stack_.back().format;
        auto found = std::find(out_.formats.begin(), out_.formats.end(), format);
        // Text that changes format thousands of times keeps the last one
        // beyond a bound, so that looking formats up stays cheap.
        if (found == out_.formats.end() && out_.formats.size() == kMaxFormats) --found;
        if (found == out_.formats.end()) found = out_.formats.insert(found, format);
        out_.text.push_back(c);
        out_.formatOf.push_back(static_cast<uint16_t>(found - out_.formats.begin()));
        if (c == U'\n') out_.paragraphs.push_back(stack_.back().paragraph);
    }

    // A paragraph format applies to the paragraph the tag opens in, and to
    // those that start inside the tag (kept with it on the stack).
    void applyToCurrent(const ParagraphFormat& format) { out_.paragraphs.back() = format; }

    void apply(const Tag& tag) {
        if (tag.name == "br") return add(U'\n');
        if (tag.closing) {
            if (tag.name == "p" || tag.name == "li") add(U'\n');
            // Close the innermost open tag of that name and those inside it.
            for (size_t k = stack_.size(); k-- > 1;)
                if (stack_[k].name == tag.name) {
                    stack_.resize(k);
                    break;
                }
            // A paragraph that has not begun yet takes the format outside.
            if (!out_.text.empty() && out_.text.back() == U'\n')
                out_.paragraphs.back() = stack_.back().paragraph;
            return;
        }
        CharFormat format = stack_.back().format;
        ParagraphFormat paragraph = stack_.back().paragraph;
        if (tag.name == "p") {
            if (const std::u32string* align = tag.attribute("align"))
                paragraph.align = alignNamed(*align, paragraph.align);
            applyToCurrent(paragraph);
        }
        if (tag.name == "li") {
            paragraph.bullet = true;
            applyToCurrent(paragraph);
        }
        if (tag.name == "b") format.bold = true;
        if (tag.name == "i") format.italic = true;
        if (tag.name == "u") format.underline = true;
        if (tag.name == "font") {
            if (const std::u32string* face = tag.attribute("face")) {
                format.font.clear();
                for (char32_t c : *face)
                    if (c < 0x80) format.font.push_back(static_cast<char>(c));
                // Non-ASCII names (宋体) go back to UTF-8.
                if (std::any_of(face->begin(), face->end(), [](char32_t c) { return c >= 0x80; }))
                    format.font = utf8(*face);
            }
            double pixels = 0;
            bool relative = false;
            if (const std::u32string* size = tag.attribute("size"))
                if (parsePixels(*size, pixels, relative))
                    format.size = std::max(0.0, (relative ? format.size : 0) + pixels * 20);
            if (const std::u32string* color = tag.attribute("color"))
                parseColor(*color, format.color);
            if (const std::u32string* spacing = tag.attribute("letterspacing"))
                if (parsePixels(*spacing, pixels, relative)) format.letterSpacing = pixels * 20;
            if (const std::u32string* kerning = tag.attribute("kerning"))
                format.kerning = *kerning == U"1" || *kerning == U"true";
        }
        if (tag.name == "a") {
            if (const std::u32string* href = tag.attribute("href")) format.url = utf8(*href);
            if (const std::u32string* target = tag.attribute("target"))
                format.target = utf8(*target);
        }
        if (tag.name == "textformat") {
            double pixels = 0;
            bool relative = false;
            if (const std::u32string* spacing = tag.attribute("letterspacing"))
                if (parsePixels(*spacing, pixels, relative)) format.letterSpacing = pixels * 20;
            readParagraphFormat(tag, paragraph);
            applyToCurrent(paragraph);
        }
        // Every opened tag is closed by name, even those that change nothing.
        if (stack_.size() < 256) stack_.push_back({tag.name, std::move(format), paragraph});
    }

    // <textformat leftmargin rightmargin indent blockindent leading
    // tabstops="a,b,...">, in pixels, and align (which style sheets use).
    static void readParagraphFormat(const Tag& tag, ParagraphFormat& p) {
        const std::pair<const char*, double ParagraphFormat::*> kLengths[] = {
            {"leftmargin", &ParagraphFormat::leftMargin},
            {"rightmargin", &ParagraphFormat::rightMargin},
            {"indent", &ParagraphFormat::indent},
            {"blockindent", &ParagraphFormat::blockIndent},
            {"leading", &ParagraphFormat::leading},
        };
        double pixels = 0;
        bool relative = false;
        for (const auto& [name, member] : kLengths)
            if (const std::u32string* value = tag.attribute(name))
                if (parsePixels(*value, pixels, relative)) p.*member = pixels * 20;
        if (const std::u32string* align = tag.attribute("align"))
            p.align = alignNamed(*align, p.align);
        if (const std::u32string* stops = tag.attribute("tabstops")) {
            p.tabStops.clear();
            size_t at = 0;
            while (at < stops->size() && p.tabStops.size() < 64) {
                size_t comma = stops->find(U',', at);
                if (comma == std::u32string::npos) comma = stops->size();
                if (parsePixels(stops->substr(at, comma - at), pixels, relative) && pixels >= 0)
                    p.tabStops.push_back(pixels * 20);
                at = comma + 1;
            }
            std::sort(p.tabStops.begin(), p.tabStops.end());
        }
    }

    static std::string utf8(const std::u32string& text) {
        std::string out;
        for (char32_t c : text) {
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                out.push_back(static_cast<char>(0xC0 | c >> 6));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | c >> 12));
                out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | c >> 18));
                out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return out;
    }

    static bool isMarkupSpace(char32_t c) {
        return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
    }

    struct Open {
        std::string name;
        CharFormat format;
        ParagraphFormat paragraph;
    };
    bool condenseWhite_;
    std::vector<Open> stack_;  // open tags, innermost last
    StyledText out_;
};

// "\r" and "\r\n" become "\n"; formats and paragraphs follow.
void normaliseBreaks(StyledText& styled) {
    StyledText out;
    out.formats = std::move(styled.formats);
    size_t paragraph = 0;
    out.paragraphs.push_back(styled.paragraphs.at(0));
    for (size_t i = 0; i < styled.text.size(); ++i) {
        char32_t c = styled.text[i];
        if (c == U'\r') {
            c = U'\n';
            if (i + 1 < styled.text.size() && styled.text[i + 1] == U'\n') ++i;
        }
        if (styled.text[i] == U'\n' && paragraph + 1 < styled.paragraphs.size()) ++paragraph;
        out.text.push_back(c);
        out.formatOf.push_back(styled.formatOf[i]);
        if (c == U'\n') out.paragraphs.push_back(styled.paragraphs[paragraph]);
    }
    styled = std::move(out);
}

}  // namespace

ParagraphFormat fieldParagraph(const swf::TextField& field) {
    ParagraphFormat p;
    p.align = field.align;
    p.leftMargin = field.leftMargin;
    p.rightMargin = field.rightMargin;
    p.indent = field.indent;
    p.leading = field.leading;
    return p;
}

StyledText styledFieldText(const swf::TextField& field) {
    CharFormat base;
    base.font = field.fontName;
    base.size = field.height;
    base.color = field.color;
    base.bold = field.bold;
    base.italic = field.italic;
    base.letterSpacing = field.letterSpacing;
    const std::u32string decoded = decodeUtf8(field.text);
    StyledText styled;
    if (field.html) {
        styled = HtmlReader(field, base).read(decoded);
    } else {
        styled.text = decoded;
        styled.formats = {base};
        styled.formatOf.assign(decoded.size(), 0);
        styled.paragraphs = {fieldParagraph(field)};
    }
    normaliseBreaks(styled);
    if (styled.formats.empty()) styled.formats = {base};
    for (char32_t& c : styled.text) {
        if (c == U'\n' && !field.multiline)
            c = U' ';
        else if (field.password && c != U'\n')
            c = U'*';
    }
    if (!field.multiline) styled.paragraphs.resize(1);
    return styled;
}

std::u32string plainFieldText(const std::string& text, bool html) {
    swf::TextField field;
    field.text = text;
    field.html = html;
    field.multiline = true;
    return styledFieldText(field).text;
}

}  // namespace render
