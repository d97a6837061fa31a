#include "windows_fonts.h"

#include <windows.h>

#include <string>

#include "engine_lock.h"
#include "text/catalog_font_source.h"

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

// Windows' file names for the fonts movies ask for most, and their styles.
// Under Wine the folder holds few of them (Tahoma among them), so Tahoma
// stands in for the generic names after the real ones.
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
        {{"tahoma", "_sans", "_serif", "_typewriter"}, "tahoma.ttf", "tahomabd.ttf", "", ""},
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
