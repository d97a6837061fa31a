#include "avm1/xml_parser.h"

#include <cstdint>

#include "avm1/text.h"

namespace avm1 {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Names end at white space, '/', '>', '=' or the end; anything else is part
// of a name, as lenient as the player is.
bool endsName(char c) {
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<';
}

// "&lt;" and friends, "&#65;" and "&#x41;"; an entity it does not know
// stays as written.
std::string decodeEntities(std::string_view s) {
    static const std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Entities are short: looking further would make text full of '&'
        // slow to read.
        const size_t semicolon =
            s[i] == '&' ? s.substr(0, i + 12).find(';', i) : std::string_view::npos;
        if (semicolon == std::string_view::npos) {
            out += s[i];
            continue;
        }
        const std::string_view name = s.substr(i + 1, semicolon - i - 1);
        bool known = false;
        for (const auto& [entity, c] : kNamed)
            if (name == entity) {
                out += c;
                known = true;
            }
        if (!known && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            uint32_t code = 0;
            bool digits = name.size() > (hex ? 2u : 1u);
            for (char c : name.substr(hex ? 2 : 1)) {
                const int d = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
                if (d < 0 || code > 0x10FFFF) digits = false;
                if (d >= 0) code = code * (hex ? 16 : 10) + uint32_t(d);
            }
            if (digits && code > 0 && code <= 0x10FFFF) {
                out += text::fromCode(code);
                known = true;
            }
        }
        if (known)
            i = semicolon;
        else
            out += s[i];
    }
    return out;
}

class Parser {
public:
    Parser(std::string_view text, XmlSink& sink) : s_(text), sink_(sink) {}

    int run() {
        while (pos_ < s_.size()) {
            const size_t lt = s_.find('<', pos_);
            if (lt != pos_) {
                const size_t end = lt == std::string_view::npos ? s_.size() : lt;
                sink_.text(decodeEntities(s_.substr(pos_, end - pos_)));
                pos_ = end;
                continue;
            }
            const int status = markup();
            if (status != xml_status::kOk) return finish(status);
        }
        return finish(open_.empty() ? xml_status::kOk : xml_status::kUnclosedElement);
    }

private:
    int finish(int status) {
        for (; !open_.empty(); open_.pop_back()) sink_.closeElement();
        return status;
    }

    bool startsWith(std::string_view prefix) const { return s_.substr(pos_).starts_with(prefix); }

    // Text from pos_ up to terminator, passed over; false when it never ends.
    bool until(std::string_view terminator, std::string_view& out) {
        const size_t end = s_.find(terminator, pos_);
        if (end == std::string_view::npos) return false;
        out = s_.substr(pos_, end - pos_);
        pos_ = end + terminator.size();
        return true;
    }

    int markup() {
        const size_t start = pos_;
        std::string_view body;
        if (startsWith("<!--")) {
            pos_ += 4;
            return until("-->", body) ? xml_status::kOk : xml_status::kUnterminatedComment;
        }
        if (startsWith("<![CDATA[")) {
            pos_ += 9;
            if (!until("]]>", body)) return xml_status::kUnterminatedCdata;
            sink_.text(std::string(body));
            return xml_status::kOk;
        }
        if (startsWith("<!")) {
            if (!until(">", body)) return xml_status::kUnterminatedDocType;
            sink_.docType(std::string(s_.substr(start, pos_ - start)));
            return xml_status::kOk;
        }
        if (startsWith("<?")) {
            if (!until("?>", body)) return xml_status::kUnterminatedDeclaration;
            sink_.declaration(std::string(s_.substr(start, pos_ - start)));
            return xml_status::kOk;
        }
        if (startsWith("</")) return endTag();
        return startTag();
    }

    std::string_view name() {
        const size_t start = pos_;
        while (pos_ < s_.size() && !endsName(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }

    int endTag() {
        pos_ += 2;
        const std::string_view closing = name();
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '>') return xml_status::kMalformedElement;
        ++pos_;
        if (open_.empty()) return xml_status::kUnopenedEndTag;
        if (open_.back() != closing) return xml_status::kUnclosedElement;
        open_.pop_back();
        sink_.closeElement();
        return xml_status::kOk;
    }

    int startTag() {
        ++pos_;
        const std::string_view tag = name();
        if (tag.empty()) return xml_status::kMalformedElement;
        XmlAttributes attributes;
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size()) return xml_status::kMalformedElement;
            if (s_[pos_] == '>' || startsWith("/>")) break;
            const std::string_view attribute = name();
            skipSpace();
            if (attribute.empty() || pos_ >= s_.size() || s_[pos_] != '=')
                return xml_status::kMalformedElement;
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\''))
                return xml_status::kMalformedElement;
            const char quote[2] = {s_[pos_++], 0};
            std::string_view value;
            if (!until(quote, value)) return xml_status::kUnterminatedAttribute;
            std::string decoded = decodeEntities(value);
            // A name given twice keeps its last value.
            bool replaced = false;
            for (auto& [n, v] : attributes)
                if (n == attribute) {
                    v = decoded;
                    replaced = true;
                }
            if (!replaced) attributes.emplace_back(std::string(attribute), std::move(decoded));
        }
        const bool empty = s_[pos_] == '/';
        pos_ += empty ? 2 : 1;
        sink_.openElement(std::string(tag), std::move(attributes));
        if (empty)
            sink_.closeElement();
        else
            open_.push_back(tag);
        return xml_status::kOk;
    }

    std::string_view s_;
    XmlSink& sink_;
    size_t pos_ = 0;
    std::vector<std::string_view> open_;
};

}  // namespace

int parseXml(std::string_view text, XmlSink& sink) {
    return Parser(text, sink).run();
}

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace avm1
