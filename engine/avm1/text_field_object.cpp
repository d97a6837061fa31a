#include "avm1/text_field_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "avm1/clip_geometry.h"
#include "avm1/display_properties.h"
#include "avm1/stage.h"
#include "avm1/text.h"
#include "avm1/vm.h"

namespace avm1 {

namespace {

// The members a text field answers, by their lower-case names.
enum class Member {
    Text,
    HtmlText,
    Html,
    Length,
    TextColor,
    Background,
    BackgroundColor,
    Border,
    BorderColor,
    AutoSize,
    WordWrap,
    Multiline,
    Password,
    Selectable,
    EmbedFonts,
    Type,
    MaxChars,
    Variable,
    Scroll,
    MaxScroll,
    BottomScroll,
    HScroll,
    MaxHScroll,
    TextWidth,
    TextHeight,
    CondenseWhite,
    StyleSheet,
};

constexpr std::pair<const char*, Member> kMembers[] = {
    {"text", Member::Text},
    {"htmltext", Member::HtmlText},
    {"html", Member::Html},
    {"length", Member::Length},
    {"textcolor", Member::TextColor},
    {"background", Member::Background},
    {"backgroundcolor", Member::BackgroundColor},
    {"border", Member::Border},
    {"bordercolor", Member::BorderColor},
    {"autosize", Member::AutoSize},
    {"wordwrap", Member::WordWrap},
    {"multiline", Member::Multiline},
    {"password", Member::Password},
    {"selectable", Member::Selectable},
    {"embedfonts", Member::EmbedFonts},
    {"type", Member::Type},
    {"maxchars", Member::MaxChars},
    {"variable", Member::Variable},
    {"scroll", Member::Scroll},
    {"maxscroll", Member::MaxScroll},
    {"bottomscroll", Member::BottomScroll},
    {"hscroll", Member::HScroll},
    {"maxhscroll", Member::MaxHScroll},
    {"textwidth", Member::TextWidth},
    {"textheight", Member::TextHeight},
    {"condensewhite", Member::CondenseWhite},
    {"stylesheet", Member::StyleSheet},
};

std::optional<Member> memberNamed(Vm& vm, String* key) {
    const std::string& name = vm.heap.folded(key)->text();
    for (const auto& [text, member] : kMembers)
        if (name == text) return member;
    return std::nullopt;
}

swf::Rgba rgbaOf(uint32_t rgb) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

uint32_t rgbOf(const swf::Rgba& c) {
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

CharStyle styleOf(const swf::TextField& f) {
    CharStyle s;
    s.font = f.fontName;
    s.size = f.height / 20.0;
    s.color = rgbOf(f.color);
    s.bold = f.bold;
    s.italic = f.italic;
    s.align = f.align;
    s.leftMargin = f.leftMargin / 20.0;
    s.rightMargin = f.rightMargin / 20.0;
    s.indent = f.indent / 20.0;
    s.leading = f.leading / 20.0;
    s.letterSpacing = f.letterSpacing / 20.0;
    return s;
}

template <typename T>
T twips(double pixels) {
    const double t = std::round(pixels * 20);
    return static_cast<T>(std::clamp(std::isfinite(t) ? t : 0.0,
                                     double(std::numeric_limits<T>::min()),
                                     double(std::numeric_limits<T>::max())));
}

// Line breaks as the player keeps them: one '\r' each.
std::u32string normalizeBreaks(const std::u32string& in) {
    std::u32string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == U'\r' && i + 1 < in.size() && in[i + 1] == U'\n') continue;
        out.push_back(in[i] == U'\n' ? U'\r' : in[i]);
    }
    return out;
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string escapeHtml(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c == U'<')
            out += "&lt;";
        else if (c == U'>')
            out += "&gt;";
        else if (c == U'&')
            out += "&amp;";
        else if (c == U'"')
            out += "&quot;";
        else
            out += text::fromCode(c);
    }
    return out;
}

// Text with styles as the HTML the player writes: a paragraph per line,
// a FONT run per style.
bool sameFont(const CharStyle& a, const CharStyle& b) {
    return a.font == b.font && a.size == b.size && a.color == b.color &&
           a.letterSpacing == b.letterSpacing && a.kerning == b.kerning;
}

// A paragraph's formats other than alignment, as TEXTFORMAT attributes:
// those that are not zero.
std::string textFormatAttributes(const CharStyle& s) {
    std::string out;
    const std::pair<const char*, double> kLengths[] = {
        {"LEFTMARGIN", s.leftMargin}, {"RIGHTMARGIN", s.rightMargin}, {"INDENT", s.indent},
        {"LEADING", s.leading},       {"BLOCKINDENT", s.blockIndent},
    };
    for (const auto& [name, value] : kLengths) {
        if (value == 0) continue;
        out += ' ';
        out += name;
        out += "=\"";
        out += number(value);
        out += '"';
    }
    if (!s.tabStops.empty()) {
        out += " TABSTOPS=\"";
        for (size_t i = 0; i < s.tabStops.size(); ++i) {
            if (i) out += ',';
            out += number(s.tabStops[i]);
        }
        out += '"';
    }
    return out;
}

// Characters from..to as runs of B, I and U.
void appendEmphasis(std::string& out, const std::u32string& text,
                    const std::vector<CharStyle>& styles, size_t from, size_t to) {
    for (size_t k = from; k < to;) {
        size_t m = k;
        const CharStyle& t = styles[k];
        while (m < to && styles[m].bold == t.bold && styles[m].italic == t.italic &&
               styles[m].underline == t.underline)
            ++m;
        if (t.bold) out += "<B>";
        if (t.italic) out += "<I>";
        if (t.underline) out += "<U>";
        out += escapeHtml(std::u32string_view(text).substr(k, m - k));
        if (t.underline) out += "</U>";
        if (t.italic) out += "</I>";
        if (t.bold) out += "</B>";
        k = m;
    }
}

// SWF 8 players add letter spacing and kerning to each run; before, only
// kerning that is on is written (so that it is drawn).
std::string toHtml(const std::u32string& text, const std::vector<CharStyle>& styles,
                   const CharStyle& empty, bool spacing) {
    std::string out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\r', start);
        if (end == std::u32string::npos) end = text.size();
        const CharStyle& first = start < styles.size() ? styles[start] : empty;
        const std::string paragraphFormat = textFormatAttributes(first);
        if (!paragraphFormat.empty()) out += "<TEXTFORMAT" + paragraphFormat + ">";
        if (first.bullet) {
            out += "<LI>";
        } else {
            out += "<P ALIGN=\"";
            out += text::toUpper(alignName(first.align));
            out += "\">";
        }
        // A FONT run per font, size, colour and spacing; links inside.
        for (size_t i = start; i < end;) {
            size_t j = i;
            while (j < end && sameFont(styles[j], styles[i])) ++j;
            const CharStyle& s = styles[i];
            char color[8];
            std::snprintf(color, sizeof color, "%06X", s.color & 0xFFFFFF);
            out += "<FONT FACE=\"" + escapeHtml(text::decode(s.font)) + "\" SIZE=\"" +
                   number(s.size) + "\" COLOR=\"#" + color + "\"";
            if (spacing) out += " LETTERSPACING=\"" + number(s.letterSpacing) + "\"";
            if (spacing || s.kerning) out += s.kerning ? " KERNING=\"1\"" : " KERNING=\"0\"";
            out += ">";
            // A link per URL and target; B, I and U inside.
            for (size_t l = i; l < j;) {
                size_t n = l;
                const CharStyle& link = styles[l];
                while (n < j && styles[n].url == link.url && styles[n].target == link.target) ++n;
                if (!link.url.empty())
                    out += "<A HREF=\"" + escapeHtml(text::decode(link.url)) + "\" TARGET=\"" +
                           escapeHtml(text::decode(link.target)) + "\">";
                appendEmphasis(out, text, styles, l, n);
                if (!link.url.empty()) out += "</A>";
                l = n;
            }
            out += "</FONT>";
            i = j;
        }
        out += first.bullet ? "</LI>" : "</P>";
        if (!paragraphFormat.empty()) out += "</TEXTFORMAT>";
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

// The clip and name a variable path means, from the clip `base`: "name",
// "a.b.name", "_root.name", "_parent.name", "/a/b:name", "_global.name".
bool resolveVariable(Vm& vm, Object* base, const std::string& path, Object*& owner, String*& name) {
    size_t split = path.rfind(':');
    if (split == std::string::npos) split = path.rfind('.');
    owner = base;
    std::string last = path;
    if (split != std::string::npos) {
        last = path.substr(split + 1);
        std::string target = path.substr(0, split);
        if (!target.empty() && target[0] == '/') owner = vm.host ? vm.host->rootClip() : nullptr;
        size_t at = 0;
        while (owner && at <= target.size()) {
            size_t next = target.find_first_of("./", at);
            if (next == std::string::npos) next = target.size();
            const std::string part = target.substr(at, next - at);
            at = next + 1;
            if (part.empty() || part == "this") continue;
            if (part == "_root" || part == "_level0")
                owner = vm.host ? vm.host->rootClip() : nullptr;
            else if (part == "_global")
                owner = vm.global;
            else
                owner = vm.get(owner, part).asObject();
        }
    }
    if (!owner || last.empty()) return false;
    name = vm.heap.intern(last);
    return true;
}

}  // namespace

const char* alignName(swf::TextAlign align) {
    switch (align) {
        case swf::TextAlign::Right:
            return "right";
        case swf::TextAlign::Center:
            return "center";
        case swf::TextAlign::Justify:
            return "justify";
        default:
            return "left";
    }
}

TextFieldObject::TextFieldObject(Object* proto, Stage& s, swf::FieldInstance* i)
    : Object(proto), instance(i), stage(s) {
    const swf::TextField& f = i->field();
    newStyle = styleOf(f);
    if (const swf::EditText* d = i->definition()) {
        htmlMode_ = d->html;
        variable_ = d->variableName;
        selectable_ = !d->noSelect;
        input_ = !d->readOnly;
        embedFonts_ = d->useOutlines;
        maxChars_ = d->maxLength.value_or(0);
        if (d->autoSize) autoSize_ = "left";
    }
    if (htmlMode_) {
        htmlSource_ = f.text;
    } else {
        text_ = normalizeBreaks(text::decode(f.text));
        styles_.assign(text_.size(), newStyle);
    }
}

void TextFieldObject::takeApartHtml() {
    if (!htmlSource_) return;
    TextEngine* engine = stage.textEngine();
    text_.clear();
    styles_.clear();
    if (engine && instance) {
        swf::TextField f = field();
        f.text = styledHtml(*htmlSource_, styleRules_);
        f.html = true;
        f.multiline = true;
        f.password = false;
        engine->styled(f, text_, styles_);
        text_ = normalizeBreaks(text_);
        styles_.resize(text_.size(), newStyle);
    } else {
        text_ = normalizeBreaks(text::decode(*htmlSource_));
        styles_.assign(text_.size(), newStyle);
    }
    htmlSource_.reset();
}

std::string TextFieldObject::text() {
    takeApartHtml();
    return text::encode(text_);
}

size_t TextFieldObject::length() {
    takeApartHtml();
    return text_.size();
}

std::string TextFieldObject::htmlText() {
    if (!htmlMode_) return text();
    if (htmlSource_) return *htmlSource_;
    return toHtml(text_, styles_, newStyle, stage.vm().version >= 8);
}

void TextFieldObject::setText(Vm& vm, const std::string& text) {
    htmlSource_.reset();
    text_ = normalizeBreaks(text::decode(text));
    if (maxChars_ > 0 && text_.size() > size_t(maxChars_) && input_)
        text_.resize(size_t(maxChars_));
    styles_.assign(text_.size(), newStyle);
    publish();
    pushVariable(vm);
}

void TextFieldObject::replaceText(Vm& vm, size_t begin, size_t end, const std::string& text) {
    takeApartHtml();
    end = std::min(end, text_.size());
    begin = std::min(begin, end);
    const CharStyle style = begin < styles_.size() ? styles_[begin]
                            : begin > 0            ? styles_[begin - 1]
                                                   : newStyle;
    const std::u32string added = normalizeBreaks(text::decode(text));
    text_.replace(begin, end - begin, added);
    styles_.erase(styles_.begin() + long(begin), styles_.begin() + long(end));
    styles_.insert(styles_.begin() + long(begin), added.size(), style);
    publish();
    pushVariable(vm);
}

void TextFieldObject::setHtmlText(Vm& vm, const std::string& html) {
    if (!htmlMode_) return setText(vm, html);
    htmlSource_ = html;
    text_.clear();
    styles_.clear();
    publish();
    pushVariable(vm);
}

CharStyle TextFieldObject::commonStyle(size_t begin, size_t end, uint32_t& differing) {
    takeApartHtml();
    differing = 0;
    end = std::min(end, styles_.size());
    if (begin >= end) return begin < styles_.size() ? styles_[begin] : newStyle;
    const CharStyle& first = styles_[begin];
    for (size_t i = begin + 1; i < end; ++i) {
        const CharStyle& s = styles_[i];
        if (s.font != first.font) differing |= style_bit::kFont;
        if (s.size != first.size) differing |= style_bit::kSize;
        if (s.color != first.color) differing |= style_bit::kColor;
        if (s.bold != first.bold) differing |= style_bit::kBold;
        if (s.italic != first.italic) differing |= style_bit::kItalic;
        if (s.underline != first.underline) differing |= style_bit::kUnderline;
        if (s.align != first.align) differing |= style_bit::kAlign;
        if (s.leftMargin != first.leftMargin) differing |= style_bit::kLeftMargin;
        if (s.rightMargin != first.rightMargin) differing |= style_bit::kRightMargin;
        if (s.indent != first.indent) differing |= style_bit::kIndent;
        if (s.leading != first.leading) differing |= style_bit::kLeading;
        if (s.blockIndent != first.blockIndent) differing |= style_bit::kBlockIndent;
        if (s.bullet != first.bullet) differing |= style_bit::kBullet;
        if (s.tabStops != first.tabStops) differing |= style_bit::kTabStops;
        if (s.letterSpacing != first.letterSpacing) differing |= style_bit::kLetterSpacing;
        if (s.kerning != first.kerning) differing |= style_bit::kKerning;
        if (s.url != first.url) differing |= style_bit::kUrl;
        if (s.target != first.target) differing |= style_bit::kTarget;
    }
    return first;
}

void TextFieldObject::restyle(size_t begin, size_t end, const CharStyle& style, uint32_t given) {
    takeApartHtml();
    end = std::min(end, styles_.size());
    for (size_t i = begin; i < end; ++i) {
        CharStyle& s = styles_[i];
        if (given & style_bit::kFont) s.font = style.font;
        if (given & style_bit::kSize) s.size = style.size;
        if (given & style_bit::kColor) s.color = style.color;
        if (given & style_bit::kBold) s.bold = style.bold;
        if (given & style_bit::kItalic) s.italic = style.italic;
        if (given & style_bit::kUnderline) s.underline = style.underline;
        if (given & style_bit::kLetterSpacing) s.letterSpacing = style.letterSpacing;
        if (given & style_bit::kKerning) s.kerning = style.kerning;
        if (given & style_bit::kUrl) s.url = style.url;
        if (given & style_bit::kTarget) s.target = style.target;
    }
    // Paragraph formats go to whole paragraphs.
    if (given & style_bit::kParagraph) {
        size_t from = begin, to = end;
        while (from > 0 && text_[from - 1] != U'\r') --from;
        while (to < text_.size() && text_[to] != U'\r') ++to;
        for (size_t i = from; i < to; ++i) {
            CharStyle& s = styles_[i];
            if (given & style_bit::kAlign) s.align = style.align;
            if (given & style_bit::kLeftMargin) s.leftMargin = style.leftMargin;
            if (given & style_bit::kRightMargin) s.rightMargin = style.rightMargin;
            if (given & style_bit::kIndent) s.indent = style.indent;
            if (given & style_bit::kLeading) s.leading = style.leading;
            if (given & style_bit::kBlockIndent) s.blockIndent = style.blockIndent;
            if (given & style_bit::kBullet) s.bullet = style.bullet;
            if (given & style_bit::kTabStops) s.tabStops = style.tabStops;
        }
    }
    publish();
}

void TextFieldObject::publish() {
    if (!instance) return;
    swf::TextField& f = edit();
    const CharStyle& base = styles_.empty() ? newStyle : styles_[0];
    f.fontName = base.font;
    f.height = twips<uint16_t>(base.size);
    f.color = rgbaOf(base.color);
    f.bold = base.bold;
    f.italic = base.italic;
    f.align = base.align;
    f.leftMargin = twips<uint16_t>(base.leftMargin);
    f.rightMargin = twips<uint16_t>(base.rightMargin);
    f.indent = twips<uint16_t>(base.indent);
    f.leading = twips<int16_t>(base.leading);
    f.letterSpacing = twips<int32_t>(base.letterSpacing);
    const bool uniform =
        std::all_of(styles_.begin(), styles_.end(), [&](const CharStyle& s) { return s == base; });
    // The field's own format has no block indent, bullet or tab stops.
    const bool plainFormat = !base.underline && !base.kerning && base.blockIndent == 0 &&
                             !base.bullet && base.tabStops.empty();
    if (htmlSource_) {
        f.text = styledHtml(*htmlSource_, styleRules_);
        f.html = true;
    } else if (uniform && plainFormat) {
        f.text = text::encode(text_);
        f.html = false;
    } else {
        f.text = toHtml(text_, styles_, newStyle, stage.vm().version >= 8);
        f.html = true;
        // Each paragraph's TEXTFORMAT says its margins, indent and leading.
        f.leftMargin = f.rightMargin = f.indent = 0;
        f.leading = 0;
    }
    // Embedded outlines of the font named, when the movie has them.
    f.embeddedFont.reset();
    f.embedFonts = embedFonts_;
    if (embedFonts_)
        for (const auto& [id, character] : stage.movie().characters)
            if (auto* font = std::get_if<swf::Font>(&character))
                if (font->name == base.font && !swf::isDeviceFont(*font)) {
                    f.embeddedFont = id;
                    break;
                }
    if (f.autoSize)
        if (TextEngine* engine = stage.textEngine()) f.bounds = engine->measure(f).bounds;
}

void TextFieldObject::setVariable(Vm& vm, const std::string& path) {
    variable_ = path;
    stage.bindField(this);
    if (!path.empty()) pullVariable(vm);
}

void TextFieldObject::pullVariable(Vm& vm) {
    if (variable_.empty() || !instance) return;
    Object* owner = nullptr;
    String* name = nullptr;
    Object* base = stage.objectFor(instance->parent());
    if (!resolveVariable(vm, base, variable_, owner, name)) return;
    const Value v = vm.get(owner, name);
    if (v.isUndefined()) {
        // A variable that does not exist yet starts with the field's text.
        pushVariable(vm);
        return;
    }
    const std::string shown = vm.toStdString(v);
    if (htmlMode_) {
        if (shown != htmlText()) setHtmlText(vm, shown);
    } else if (shown != text()) {
        htmlSource_.reset();
        text_ = normalizeBreaks(text::decode(shown));
        styles_.assign(text_.size(), newStyle);
        publish();
    }
}

void TextFieldObject::pushVariable(Vm& vm) {
    if (variable_.empty() || !instance) return;
    Object* owner = nullptr;
    String* name = nullptr;
    Object* base = stage.objectFor(instance->parent());
    if (resolveVariable(vm, base, variable_, owner, name))
        vm.set(owner, name, vm.str(htmlMode_ ? htmlText() : text()));
}

bool TextFieldObject::getSpecial(Vm& vm, String* key, Value& out) {
    if (!instance) return false;
    const int id = stage.displayProperty(key);
    swf::DisplayObject* d = instance->owner();
    const BoundsThrough bounds = [this](const swf::Matrix& m) {
        return transformedRect(field().bounds, m);
    };
    if (d && getPlacement(vm, id, d, bounds, out)) return true;
    switch (id) {
        case kTarget: {
            ClipObject* parent = stage.objectFor(instance->parent());
            std::string path = parent->path(true);
            out = vm.str((path == "/" ? "" : path) + "/" + (d ? d->name : ""));
            return true;
        }
        case kParent:
            out = stage.objectFor(instance->parent());
            return true;
        case kXMouse:
        case kYMouse: {
            ClipObject* parent = stage.objectFor(instance->parent());
            const swf::Matrix m = d ? parent->globalMatrix() * d->matrix : parent->globalMatrix();
            const swf::Point local = toLocal(m, stage.mouseX(), stage.mouseY());
            out = (id == kXMouse ? local.x : local.y) / 20.0;
            return true;
        }
        // What the movie says of itself reads the same from its fields.
        case kUrl:
        case kQuality:
        case kHighQuality:
        case kSoundBufTime:
            return stage.objectFor(instance->parent())->getSpecial(vm, key, out);
        default:
            break;
    }
    const std::optional<Member> member = memberNamed(vm, key);
    if (!member) return false;
    const swf::TextField& f = field();
    auto measure = [&] {
        TextEngine* engine = stage.textEngine();
        return engine ? engine->measure(f) : FieldMeasure{f.bounds};
    };
    switch (*member) {
        case Member::Text:
            out = vm.str(text());
            break;
        case Member::HtmlText:
            out = vm.str(htmlText());
            break;
        case Member::Html:
            out = Value::boolean(htmlMode_);
            break;
        case Member::Length:
            out = double(length());
            break;
        case Member::TextColor: {
            uint32_t differing = 0;
            out = double(commonStyle(0, 1, differing).color);
            break;
        }
        case Member::Background:
            out = Value::boolean(f.background);
            break;
        case Member::BackgroundColor:
            out = double(rgbOf(f.backgroundColor));
            break;
        case Member::Border:
            out = Value::boolean(f.border);
            break;
        case Member::BorderColor:
            out = double(rgbOf(f.borderColor));
            break;
        case Member::AutoSize:
            out = vm.str(autoSize_);
            break;
        case Member::WordWrap:
            out = Value::boolean(f.wordWrap);
            break;
        case Member::Multiline:
            out = Value::boolean(f.multiline);
            break;
        case Member::Password:
            out = Value::boolean(f.password);
            break;
        case Member::Selectable:
            out = Value::boolean(selectable_);
            break;
        case Member::EmbedFonts:
            out = Value::boolean(embedFonts_);
            break;
        case Member::Type:
            out = vm.str(input_ ? "input" : "dynamic");
            break;
        case Member::MaxChars:
            out = maxChars_ > 0 ? Value(double(maxChars_)) : Value::null();
            break;
        case Member::Variable:
            out = variable_.empty() ? Value::null() : Value(vm.str(variable_));
            break;
        case Member::Scroll:
            out = double(f.scroll);
            break;
        case Member::MaxScroll:
            out = double(measure().maxScroll);
            break;
        case Member::BottomScroll:
            out = double(measure().bottomScroll);
            break;
        case Member::HScroll:
            out = f.hscroll / 20.0;
            break;
        case Member::MaxHScroll: {
            const double room = f.bounds.width() - 4 * 20.0 - f.leftMargin - f.rightMargin;
            out = std::max(0.0, std::round((measure().textWidth - room) / 20));
            break;
        }
        case Member::TextWidth:
            out = std::round(measure().textWidth / 20);
            break;
        case Member::TextHeight:
            out = std::round(measure().textHeight / 20);
            break;
        case Member::CondenseWhite:
            out = Value::boolean(f.condenseWhite);
            break;
        case Member::StyleSheet:
            return false;  // an ordinary member
    }
    return true;
}

bool TextFieldObject::setSpecial(Vm& vm, String* key, const Value& value) {
    if (!instance) return false;
    const int id = stage.displayProperty(key);
    swf::DisplayObject* d = instance->owner();
    if (id >= 0 && d) {
        // A field's size is its box, not a scale.
        if (id == kWidth || id == kHeight) {
            const double n = vm.toNumber(value);
            if (!std::isfinite(n) || n < 0) return true;
            swf::Rect& b = edit().bounds;
            if (id == kWidth)
                b.xMax = b.xMin + twips<swf::Twips>(n);
            else
                b.yMax = b.yMin + twips<swf::Twips>(n);
            return true;
        }
        if (id == kName) {
            d->name = vm.toStdString(value);
            return true;
        }
        const BoundsThrough bounds = [this](const swf::Matrix& m) {
            return transformedRect(field().bounds, m);
        };
        if (setPlacement(vm, id, *d, bounds, value)) return true;
        return true;
    }
    const std::optional<Member> member = memberNamed(vm, key);
    if (!member) return false;
    if (*member == Member::StyleSheet) {
        // Kept as the member it is; the field takes its rules now.
        styleRules_ = styleRulesOf(vm, value);
        publish();
        return false;
    }
    const double n = vm.toNumber(value);
    const bool flag = vm.toBoolean(value);
    switch (*member) {
        case Member::Text:
            setText(vm, vm.toStdString(value));
            break;
        case Member::HtmlText:
            setHtmlText(vm, vm.toStdString(value));
            break;
        case Member::Html:
            if (flag != htmlMode_) {
                takeApartHtml();
                htmlMode_ = flag;
                publish();
            }
            break;
        case Member::TextColor: {
            CharStyle s;
            s.color = vm.toUint32(value) & 0xFFFFFF;
            newStyle.color = s.color;
            restyle(0, SIZE_MAX, s, style_bit::kColor);
            break;
        }
        case Member::Background:
            edit().background = flag;
            break;
        case Member::BackgroundColor:
            edit().backgroundColor = rgbaOf(vm.toUint32(value));
            break;
        case Member::Border:
            edit().border = flag;
            break;
        case Member::BorderColor:
            edit().borderColor = rgbaOf(vm.toUint32(value));
            break;
        case Member::AutoSize: {
            std::string a =
                value.isBoolean() ? (flag ? "left" : "none") : text::toLower(vm.toStdString(value));
            if (a != "left" && a != "center" && a != "right") a = "none";
            autoSize_ = a;
            swf::TextField& f = edit();
            f.autoSize = a != "none";
            f.autoSizeAnchor = a == "center"  ? swf::TextAlign::Center
                               : a == "right" ? swf::TextAlign::Right
                                              : swf::TextAlign::Left;
            publish();
            break;
        }
        case Member::WordWrap:
            edit().wordWrap = flag;
            publish();
            break;
        case Member::Multiline:
            edit().multiline = flag;
            publish();
            break;
        case Member::Password:
            edit().password = flag;
            break;
        case Member::CondenseWhite:
            edit().condenseWhite = flag;
            break;
        case Member::Selectable:
            selectable_ = flag;
            break;
        case Member::EmbedFonts:
            embedFonts_ = flag;
            publish();
            break;
        case Member::Type:
            input_ = text::toLower(vm.toStdString(value)) == "input";
            break;
        case Member::MaxChars:
            maxChars_ = std::isfinite(n) && n > 0 ? int32_t(std::min(n, 2147483647.0)) : 0;
            break;
        case Member::Variable:
            setVariable(vm, value.isNullish() ? "" : vm.toStdString(value));
            break;
        case Member::Scroll:
            if (std::isfinite(n)) {
                TextEngine* engine = stage.textEngine();
                const uint32_t most = engine ? engine->measure(field()).maxScroll : 1;
                edit().scroll = uint32_t(std::clamp(std::floor(n), 1.0, double(most)));
            }
            break;
        case Member::HScroll:
            if (std::isfinite(n)) {
                TextEngine* engine = stage.textEngine();
                const swf::TextField& f = field();
                const double room = f.bounds.width() - 4 * 20.0 - f.leftMargin - f.rightMargin;
                const double most = engine ? std::max(0.0, engine->measure(f).textWidth - room) : 0;
                edit().hscroll = int32_t(std::clamp(std::floor(n) * 20, 0.0, std::round(most)));
            }
            break;
        default:
            // length, maxscroll, bottomScroll, maxhscroll, textWidth, textHeight
            break;
    }
    return true;
}

}  // namespace avm1
