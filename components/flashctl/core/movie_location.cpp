#include "movie_location.h"

#include <cstdint>

#include "text_util.h"

namespace flashctl {
namespace {

void appendCodePoint(std::wstring& out, uint32_t cp) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += wchar_t(0xD800 + (cp >> 10));
            out += wchar_t(0xDC00 + (cp & 0x3FF));
            return;
        }
    }
    out += wchar_t(cp);
}

// The byte that the escape "%XY" at pos stands for, or -1 when there is none.
int escapedByte(std::wstring_view text, size_t pos) {
    if (pos + 2 >= text.size() || text[pos] != L'%') return -1;
    int hi = hexDigitValue(text[pos + 1]), lo = hexDigitValue(text[pos + 2]);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

struct DecodedEscape {
    uint32_t codePoint;
    size_t length;  // characters of text the escapes take
};

// The code point that the run of escapes at pos spells in UTF-8, when it is
// valid UTF-8 and a character a path may hold. Everything else is refused:
// overlong forms (%C0%AF would be a '/' that no path check ever saw),
// encoded surrogates, code points above U+10FFFF and NUL (which would cut the
// path short when handed to Windows).
std::optional<DecodedEscape> decodedEscape(std::wstring_view text, size_t pos) {
    int lead = escapedByte(text, pos);
    if (lead < 0) return std::nullopt;
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0) return std::nullopt;
    static constexpr uint32_t leadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
    static constexpr uint32_t shortest[] = {0x0, 0x80, 0x800, 0x10000};
    uint32_t cp = uint32_t(lead) & leadBits[extra];
    for (int k = 1; k <= extra; ++k) {
        int b = escapedByte(text, pos + 3 * size_t(k));
        if (b < 0 || (b & 0xC0) != 0x80) return std::nullopt;
        cp = cp << 6 | uint32_t(b & 0x3F);
    }
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    bool overlong = cp < shortest[extra];
    if (cp == 0 || overlong || surrogate || cp > 0x10FFFF) return std::nullopt;
    return DecodedEscape{cp, 3 * size_t(extra + 1)};
}

// URL escapes stand for UTF-8 bytes. An escape that does not decode (see
// decodedEscape) is kept as written rather than refusing the whole location:
// "%" is no path separator, so the kept text can only name a file of that
// literal name, and the name shown in an error is still the one the movie
// gave.
std::wstring percentDecoded(std::wstring_view text) {
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        if (auto decoded = decodedEscape(text, i)) {
            appendCodePoint(out, decoded->codePoint);
            i += decoded->length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::wstring withBackslashes(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    return out;
}

bool hasDriveLetter(std::wstring_view p) {
    return p.size() >= 2 && p[1] == L':' && asciiLower(p[0]) >= L'a' && asciiLower(p[0]) <= L'z';
}

bool isAbsolute(std::wstring_view p) {
    return hasDriveLetter(p) || startsWithNoCase(p, L"\\") || startsWithNoCase(p, L"/");
}

// "scheme:" followed by "//": a URL. A drive letter is not a scheme.
bool isOtherUrl(std::wstring_view p) {
    size_t colon = p.find(L':');
    return colon != std::wstring_view::npos && colon > 1 && p.substr(colon + 1).starts_with(L"//");
}

// The local path a file URL names, or nullopt when text is not a file URL.
std::optional<std::wstring> fileUrlPath(std::wstring_view text) {
    if (!startsWithNoCase(text, L"file:")) return std::nullopt;
    std::wstring_view rest = text.substr(5);
    if (rest.starts_with(L"///")) {
        rest.remove_prefix(3);  // file:///C:/dir/a.swf
    } else if (rest.starts_with(L"//")) {
        rest.remove_prefix(2);  // file://server/share/a.swf, or file://localhost/C:/...
        if (startsWithNoCase(rest, L"localhost/")) {
            rest.remove_prefix(10);
        } else if (!hasDriveLetter(rest)) {
            return L"\\\\" + withBackslashes(percentDecoded(rest));
        }
    }
    return withBackslashes(percentDecoded(rest));
}

}  // namespace

std::optional<std::wstring> localMoviePath(std::wstring_view movie, std::wstring_view base) {
    movie = trimmed(movie);
    if (movie.empty()) return std::nullopt;
    if (auto path = fileUrlPath(movie)) return path->empty() ? std::nullopt : path;
    if (isOtherUrl(movie)) return std::nullopt;
    std::wstring path = withBackslashes(movie);
    if (isAbsolute(path)) return path;

    base = trimmed(base);
    std::wstring folder;
    if (auto basePath = fileUrlPath(base))
        folder = *basePath;
    else if (!isOtherUrl(base))
        folder = withBackslashes(base);
    if (folder.empty() || folder == L".") return path;
    if (folder.back() != L'\\') folder += L'\\';
    return folder + path;
}

}  // namespace flashctl
