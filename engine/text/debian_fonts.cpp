#include "text/debian_fonts.h"

namespace text {

FontCatalog debianFontCatalog() {
    FontCatalog catalog;
    catalog.folders = {kDebianFontFolder};
    // Liberation has the metrics of the Windows core fonts, which is what the
    // Flash Player draws the generic names with on Windows; DejaVu (a Vera
    // derivative, close to Verdana's proportions) stands in when it is
    // missing. DejaVu core has no italics: those are slanted.
    const std::string lib = "liberation/Liberation";
    const std::string dv = "dejavu/DejaVu";
    catalog.families = {
        {{"_sans", "arial", "helvetica", "liberation sans"},
         lib + "Sans-Regular.ttf",
         lib + "Sans-Bold.ttf",
         lib + "Sans-Italic.ttf",
         lib + "Sans-BoldItalic.ttf"},
        {{"_serif", "times new roman", "times", "liberation serif"},
         lib + "Serif-Regular.ttf",
         lib + "Serif-Bold.ttf",
         lib + "Serif-Italic.ttf",
         lib + "Serif-BoldItalic.ttf"},
        {{"_typewriter", "courier new", "courier", "liberation mono"},
         lib + "Mono-Regular.ttf",
         lib + "Mono-Bold.ttf",
         lib + "Mono-Italic.ttf",
         lib + "Mono-BoldItalic.ttf"},
        {{"arial narrow", "liberation sans narrow"},
         lib + "SansNarrow-Regular.ttf",
         lib + "SansNarrow-Bold.ttf",
         lib + "SansNarrow-Italic.ttf",
         lib + "SansNarrow-BoldItalic.ttf"},
        {{"verdana", "tahoma", "dejavu sans", "_sans"},
         dv + "Sans.ttf",
         dv + "Sans-Bold.ttf",
         "",
         ""},
        {{"dejavu serif", "_serif"}, dv + "Serif.ttf", dv + "Serif-Bold.ttf", "", ""},
        {{"dejavu sans mono", "_typewriter"},
         dv + "SansMono.ttf",
         dv + "SansMono-Bold.ttf",
         "",
         ""},
        {{"_cjk", "wenquanyi micro hei"}, "wqy/wqy-microhei.ttc", "", "", ""},
    };
    return catalog;
}

}  // namespace text
