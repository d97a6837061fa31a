#include "windows_fonts.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine_lock.h"
#include "text/catalog_font_source.h"
#include "text/font_names.h"

namespace flashctl {
namespace {

// The fonts folder is the Windows folder's "Fonts" (what CSIDL_FONTS names,
// without making the control import the shell for it).
std::filesystem::path fontsFolder() {
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return L"C:\\Windows\\Fonts";
    return std::filesystem::path(windows) / L"Fonts";
}

// Fonts installed where Windows lists them: "Name Bold (TrueType)" =
// "file", relative to the fonts folder or a full path. Under Wine this
// holds the Linux system's fonts (WenQuanYi for Chinese among them), which
// are not in the fonts folder. Families come back by name, styles merged.
std::vector<text::FamilyFiles> registeredFamilies() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                      0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::map<std::string, text::FamilyFiles> families;
    for (DWORD i = 0; i < 4096; ++i) {
        wchar_t name[256];
        wchar_t data[MAX_PATH];
        DWORD nameLength = 256, dataBytes = sizeof data, type = 0;
        const LONG status = RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ || dataBytes < sizeof(wchar_t)) continue;
        data[std::min<size_t>(dataBytes / sizeof(wchar_t), MAX_PATH - 1)] = L'\0';
        // ASCII only: the catalog keeps file names as narrow strings.
        std::string file, label;
        bool ascii = true;
        for (const wchar_t* c = data; *c; ++c) ascii = ascii && *c < 0x80, file.push_back(char(*c));
        for (const wchar_t* c = name; *c; ++c)
            ascii = ascii && *c < 0x80, label.push_back(char(*c));
        // Vertical variants ("@SimSun") are not for horizontal text.
        if (!ascii || label.empty() || label[0] == '@') continue;
        const size_t kind = label.find(" (");
        if (kind == std::string::npos || label.find("TrueType", kind) == std::string::npos)
            continue;
        label.resize(kind);
        bool bold = false, italic = false;
        for (bool found = true; found;) {
            found = false;
            for (const char* style : {" Bold", " Italic", " Oblique"}) {
                const std::string suffix = style;
                if (label.size() > suffix.size() &&
                    label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    label.resize(label.size() - suffix.size());
                    (suffix == " Bold" ? bold : italic) = true;
                    found = true;
                }
            }
        }
        text::FamilyFiles& family = families[text::normalizedFontName(label)];
        (bold && italic ? family.boldItalic
         : bold         ? family.bold
         : italic       ? family.italic
                        : family.regular) = file;
    }
    RegCloseKey(key);
    // Metric-compatible stand-ins for the core fonts (on Wine these are what
    // the Linux system has) are tried before any other registered family.
    static const std::pair<const char*, std::vector<std::string>> kStandIns[] = {
        {"liberation sans", {"_sans", "arial", "helvetica"}},
        {"liberation serif", {"_serif", "times new roman", "times"}},
        {"liberation mono", {"_typewriter", "courier new", "courier"}},
        {"dejavu sans", {"_sans", "verdana"}},
        {"dejavu serif", {"_serif"}},
        {"dejavu sans mono", {"_typewriter"}},
    };
    std::vector<text::FamilyFiles> out;
    for (const auto& [label, names] : kStandIns) {
        auto found = families.find(label);
        if (found == families.end() || found->second.regular.empty()) continue;
        found->second.names = names;
        out.push_back(std::move(found->second));
        families.erase(found);
    }
    for (auto& [label, family] : families) {
        if (family.regular.empty()) continue;
        // "SimSun & NSimSun" names two families in one file.
        for (size_t start = 0; start <= label.size();) {
            const size_t end = std::min(label.find(" & ", start), label.size());
            family.names.push_back(label.substr(start, end - start));
            start = end + 3;
        }
        if (text::genericFontName(family.names[0]) == text::kCjk) family.names.push_back("_cjk");
        out.push_back(std::move(family));
    }
    return out;
}

// Windows' file names for the fonts movies ask for most, and their styles.
// Under Wine the folder holds few of them: the fonts registered elsewhere
// (the Linux system's) come next, and Wine's own Tahoma last.
text::FontCatalog windowsCatalog() {
    text::FontCatalog catalog;
    catalog.folders = {fontsFolder()};
    catalog.anyFileAsLastResort = true;
    catalog.families = {
        {{"_sans", "arial", "helvetica"}, "arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"},
        {{"_serif", "times new roman", "times"},
         "times.ttf",
         "timesbd.ttf",
         "timesi.ttf",
         "timesbi.ttf"},
        {{"_typewriter", "courier new", "courier"},
         "cour.ttf",
         "courbd.ttf",
         "couri.ttf",
         "courbi.ttf"},
        {{"verdana"}, "verdana.ttf", "verdanab.ttf", "verdanai.ttf", "verdanaz.ttf"},
        {{"georgia"}, "georgia.ttf", "georgiab.ttf", "georgiai.ttf", "georgiaz.ttf"},
        {{"trebuchet ms"}, "trebuc.ttf", "trebucbd.ttf", "trebucit.ttf", "trebucbi.ttf"},
        {{"comic sans ms"}, "comic.ttf", "comicbd.ttf", "comici.ttf", "comicz.ttf"},
        {{"microsoft sans serif", "ms sans serif"}, "micross.ttf", "", "", ""},
        {{"microsoft yahei", "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91", "_cjk"},
         "msyh.ttc",
         "msyhbd.ttc",
         "",
         ""},
        {{"microsoft yahei", "_cjk"}, "msyh.ttf", "msyhbd.ttf", "", ""},  // Windows 7
        {{"simsun", "\xe5\xae\x8b\xe4\xbd\x93", "_cjk"}, "simsun.ttc", "", "", ""},
        {{"nsimsun", "\xe6\x96\xb0\xe5\xae\x8b\xe4\xbd\x93"}, "simsun.ttc#1", "", "", ""},
        {{"simhei", "\xe9\xbb\x91\xe4\xbd\x93", "_cjk"}, "simhei.ttf", "", "", ""},
        {{"ms gothic", "_cjk"}, "msgothic.ttc", "", "", ""},
        {{"malgun gothic", "_cjk"}, "malgun.ttf", "malgunbd.ttf", "", ""},
    };
    for (text::FamilyFiles& family : registeredFamilies())
        catalog.families.push_back(std::move(family));
    catalog.families.push_back(
        {{"tahoma", "_sans", "_serif", "_typewriter"}, "tahoma.ttf", "tahomabd.ttf", "", ""});
    return catalog;
}

// Controls on different threads share the one source: each call holds a
// lock, which is enough since faces, once loaded, never change.
class SharedFontSource final : public text::FontSource {
public:
    text::StyledFace face(std::string_view name, bool bold, bool italic) override {
        EngineGuard guard(lock_);
        return fonts_.face(name, bold, italic);
    }
    text::StyledFace fallbackFor(char32_t c, bool bold, bool italic) override {
        EngineGuard guard(lock_);
        return fonts_.fallbackFor(c, bold, italic);
    }

private:
    EngineLock lock_;
    text::CatalogFontSource fonts_{windowsCatalog()};
};

}  // namespace

std::shared_ptr<text::FontSource> windowsFontSource() {
    static const std::shared_ptr<text::FontSource> source = std::make_shared<SharedFontSource>();
    return source;
}

}  // namespace flashctl
