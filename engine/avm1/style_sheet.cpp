/*
 * Turns CSS text into a map from selector to properties, and writes those properties into HTML as
 * formatting tags. Parsing strips comments, reads the rules one block at a time and merges them
 * into the caller's map at the very end. Restyling walks the HTML once: each opening tag is looked
 * up by name and class, its style becomes wrapper tags just inside it, and a stack of open tags
 * remembers what to write when the closing tag comes. Selectors and tag names are lower-cased on
 * both sides and property names go through scriptPropertyName, so every lookup is a plain string
 * comparison.
 */
#include "avm1/style_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace avm1 {

namespace {

// A later rule's property replaces an earlier one's, in the earlier one's place.
void setProperty(CssStyle& style, const std::string& key, const std::string& value) {
    auto same = std::find_if(style.begin(), style.end(),
                             [&key](const auto& property) { return property.first == key; });
    if (same != style.end())
        same->second = value;
    else
        style.emplace_back(key, value);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's characters, so it must not outlive them; callers that
// keep it copy it into a string.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A comment is removed without leaving a space, so the text on its two sides is joined.
std::string withoutComments(std::string_view css) {
    std::string out;
    for (size_t i = 0; i < css.size();) {
        if (css.compare(i, 2, "/*") == 0) {
            const size_t end = css.find("*/", i + 2);
            // A comment that is never closed runs to the end of the sheet, and all after it is
            // dropped.
            if (end == std::string_view::npos) break;
            i = end + 2;
        } else {
            out.push_back(css[i++]);
        }
    }
    return out;
}

// Points into the style, so the pointer holds only while the style is alive and unchanged. Null
// means the property was not given, which is different from an empty value.
const std::string* property(const CssStyle& style, const char* name) {
    for (const auto& [key, value] : style)
        if (key == name) return &value;
    return nullptr;
}

// The style for a tag: its name's, then its class's over it.
CssStyle styleFor(const StyleRules& rules, const std::string& tag, const std::string& cls) {
    CssStyle out;
    // Adding the tag's rule first lets the class's values replace it through setProperty: with p
    // coloured #000000 and .title coloured #FF0000, a p of class Title gets #FF0000. The class is
    // lower-cased here because readTag keeps its spelling.
    auto add = [&](const std::string& selector) {
        auto found = rules.find(selector);
        if (found == rules.end()) return;
        for (const auto& [key, value] : found->second) setProperty(out, key, value);
    };
    add(tag);
    if (!cls.empty()) add('.' + lower(cls));
    return out;
}

std::string number(std::string_view value) {
    // "12px", "12pt", "+2": the number, as the player's tags take it.
    char* end = nullptr;
    const std::string text(trim(value));
    const double n = std::strtod(text.c_str(), &end);
    // strtod stops at the unit, so "12px" gives 12; an end still at the start means there was no
    // number at all. Written as a negation, the range test refuses NaN too. The empty result makes
    // attribute() leave the attribute out.
    if (end == text.c_str() || !(n > -1e4 && n < 1e4)) return "";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", n);
    return buffer;
}

// An empty value gives no attribute, so callers append the result unconditionally and an empty sum
// means that no tag is needed.
std::string attribute(const char* name, const std::string& value) {
    std::string out;
    if (value.empty()) return out;
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
    return out;
}

// Tags opened in order, closed in the reverse order.
struct Wrappers {
    std::string open;
    // Only the pointers are kept, so the closing tags passed in must be string literals or live as
    // long as this object.
    std::vector<const char*> closing;

    void add(const char* tag, const std::string& attributes, const char* close) {
        open += '<';
        open += tag;
        open += attributes;
        open += '>';
        closing.push_back(close);
    }
    std::string close() const {
        std::string out;
        for (auto it = closing.rbegin(); it != closing.rend(); ++it) out += *it;
        return out;
    }
};

// The opening tags a style stands for, and their closing tags.
Wrappers wrappersFor(const CssStyle& style) {
    Wrappers w;
    std::string font;
    if (const std::string* v = property(style, "fontFamily")) {
        std::string face(trim(*v));
        // The face is written between double quotes, where a quote of its own would end the
        // attribute early.
        face.erase(std::remove(face.begin(), face.end(), '"'), face.end());
        face.erase(std::remove(face.begin(), face.end(), '\''), face.end());
        font += attribute("FACE", face);
    }
    if (const std::string* v = property(style, "fontSize")) font += attribute("SIZE", number(*v));
    if (const std::string* v = property(style, "color")) {
        const std::string c(trim(*v));
        // Only a hash and six more characters make a COLOR; "#F00" and "red" give none.
        if (c.size() == 7 && c[0] == '#') font += attribute("COLOR", c);
    }
    if (const std::string* v = property(style, "letterSpacing"))
        font += attribute("LETTERSPACING", number(*v));
    std::string paragraph;
    if (const std::string* v = property(style, "textAlign"))
        paragraph += attribute("ALIGN", lower(trim(*v)));
    if (const std::string* v = property(style, "marginLeft"))
        paragraph += attribute("LEFTMARGIN", number(*v));
    if (const std::string* v = property(style, "marginRight"))
        paragraph += attribute("RIGHTMARGIN", number(*v));
    if (const std::string* v = property(style, "textIndent"))
        paragraph += attribute("INDENT", number(*v));
    if (const std::string* v = property(style, "leading"))
        paragraph += attribute("LEADING", number(*v));
    if (!paragraph.empty()) w.add("TEXTFORMAT", paragraph, "</TEXTFORMAT>");
    if (!font.empty()) w.add("FONT", font, "</FONT>");
    auto is = [&](const char* name, const char* value) {
        const std::string* v = property(style, name);
        return v && lower(trim(*v)) == value;
    };
    if (is("fontWeight", "bold")) w.add("B", "", "</B>");
    if (is("fontStyle", "italic")) w.add("I", "", "</I>");
    if (is("textDecoration", "underline")) w.add("U", "", "</U>");
    return w;
}

// A tag's lower-case name and class attribute.
void readTag(std::string_view body, std::string& name, std::string& cls, bool& closing) {
    // The body is what stands between the angle brackets. A slash ends the name as a space does,
    // so "br/" is read as br.
    size_t i = 0;
    closing = !body.empty() && body[0] == '/';
    if (closing) ++i;
    const size_t start = i;
    while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '/')
        ++i;
    name = lower(body.substr(start, i - start));
    cls.clear();
    // Lowering works byte by byte and keeps the length, so a position found in rest is the same
    // position in body counted from i.
    const std::string rest = lower(body.substr(i));
    const size_t at = rest.find("class");
    if (at == std::string::npos) return;
    size_t v = rest.find('=', at);
    if (v == std::string::npos) return;
    ++v;
    while (v < rest.size() && std::isspace(static_cast<unsigned char>(rest[v]))) ++v;
    if (v < rest.size() && (rest[v] == '"' || rest[v] == '\'')) {
        const char quote = rest[v];
        // For a body of p class="Title", i is 1, v is 7 and end is 13, so the 5 characters from
        // body[9] are taken: Title. Without an ending quote the value runs to the end of the tag.
        const size_t end = rest.find(quote, v + 1);
        // The original spelling: classes are matched without case.
        cls = std::string(
            body.substr(i + v + 1, (end == std::string::npos ? rest.size() : end) - v - 1));
    } else {
        size_t end = v;
        while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
        cls = std::string(body.substr(i + v, end - v));
    }
}

}  // namespace

std::string scriptPropertyName(std::string_view cssName) {
    std::string out;
    bool upper = false;
    for (char c : trim(cssName)) {
        if (c == '-') {
            upper = true;
            continue;
        }
        // Each character is lowered before the one after a hyphen is raised, so FONT-SIZE and
        // font-size both give fontSize. Hyphens themselves are dropped.
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(upper ? char(std::toupper(static_cast<unsigned char>(l))) : l);
        upper = false;
    }
    return out;
}

bool parseCss(std::string_view css, StyleRules& rules) {
    const std::string text = withoutComments(css);
    // The rules gather here first, so that any return of false leaves the caller's map as it was.
    StyleRules added;
    size_t i = 0;
    while (true) {
        const size_t open = text.find('{', i);
        if (open == std::string::npos) {
            // After the last block only blank space may remain. An empty sheet, or one of comments
            // alone, is therefore valid and adds nothing.
            if (!trim(std::string_view(text).substr(i)).empty()) return false;
            break;
        }
        const size_t close = text.find('}', open);
        if (close == std::string::npos) return false;
        const std::string_view selectors = std::string_view(text).substr(i, open - i);
        const std::string_view body = std::string_view(text).substr(open + 1, close - open - 1);
        // A second opening brace before the closing one means a nested block or a forgotten brace;
        // either refuses the whole sheet.
        if (body.find('{') != std::string_view::npos) return false;
        CssStyle style;
        // The last piece ends at body.size(), which puts at one past it and ends the loop. A
        // trailing semicolon only yields an empty declaration, which is skipped.
        for (size_t at = 0; at <= body.size();) {
            size_t end = body.find(';', at);
            if (end == std::string_view::npos) end = body.size();
            const std::string_view declaration = trim(body.substr(at, end - at));
            at = end + 1;
            if (declaration.empty()) continue;
            // The first colon divides name from value, so a value may contain further colons.
            const size_t colon = declaration.find(':');
            if (colon == std::string_view::npos) return false;
            style.emplace_back(scriptPropertyName(declaration.substr(0, colon)),
                               std::string(trim(declaration.substr(colon + 1))));
        }
        for (size_t at = 0; at <= selectors.size();) {
            size_t end = selectors.find(',', at);
            if (end == std::string_view::npos) end = selectors.size();
            const std::string selector = lower(trim(selectors.substr(at, end - at)));
            at = end + 1;
            // An empty name refuses the sheet, as in "p, { }" or a block with no selector.
            if (selector.empty()) return false;
            CssStyle& target = added[selector];
            // A property may stand here twice when a selector is repeated. They are kept in the
            // order of the text, so the setProperty calls below let the last one win.
            for (const auto& p : style) target.push_back(p);
        }
        i = close + 1;
    }
    for (auto& [selector, style] : added) {
        CssStyle& target = rules[selector];
        for (const auto& [key, value] : style) setProperty(target, key, value);
    }
    return true;
}

std::string styledHtml(const std::string& html, const StyleRules& rules) {
    if (rules.empty()) return html;
    // One entry for each tag still open: its lower-case name, the closing wrappers owed to it, and
    // whether its content is left out.
    struct Open {
        std::string name;
        std::string close;
        bool hidden;
    };
    std::vector<Open> open;
    std::string out;
    // A tag opened inside hidden content is itself pushed as hidden, so the top of the stack
    // answers for all its ancestors.
    auto hidden = [&] { return !open.empty() && open.back().hidden; };
    auto copyTag = [&](std::string_view body) {
        out += '<';
        out += body;
        out += '>';
    };
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            const size_t next = std::min(html.find('<', i), html.size());
            if (!hidden()) out.append(html, i, next - i);
            i = next;
            continue;
        }
        const size_t end = html.find('>', i);
        if (end == std::string::npos) break;
        const std::string_view body = std::string_view(html).substr(i + 1, end - i - 1);
        i = end + 1;
        std::string name, cls;
        bool closing = false;
        readTag(body, name, cls, closing);
        if (closing) {
            // The innermost open tag of that name is closed along with everything left open inside
            // it. With p and then b open, a closing p writes b's wrappers, then p's, and takes
            // both off the stack. A closing tag that matches nothing is just copied.
            for (size_t k = open.size(); k-- > 0;) {
                if (open[k].name != name) continue;
                const bool wasHidden = open[k].hidden;
                std::string closes;
                for (size_t m = open.size(); m-- > k;) closes += open[m].close;
                open.resize(k);
                if (!wasHidden || !hidden()) out += closes;
                break;
            }
            // The stack has already been cut back, so this asks about the surroundings of the tag,
            // not the tag itself. A display: none tag thus keeps its closing tag, to pair with the
            // opening one copied below.
            if (!hidden()) copyTag(body);
            continue;
        }
        const CssStyle style = styleFor(rules, name, cls);
        const std::string* display = property(style, "display");
        const bool hide = hidden() || (display && lower(trim(*display)) == "none");
        // Copied before the wrappers open, so that they nest inside the tag. Only the content of a
        // display: none tag is dropped, not the tag.
        if (!hidden()) copyTag(body);
        // These have no content and no closing tag to come; an entry for them would stay on the
        // stack and hide or wrap what follows.
        if (name == "br" || body.ends_with("/")) continue;
        const Wrappers wrappers = wrappersFor(style);
        if (!hide) out += wrappers.open;
        if (open.size() < 256) open.push_back({name, hide ? "" : wrappers.close(), hide});
    }
    return out;
}

}  // namespace avm1
