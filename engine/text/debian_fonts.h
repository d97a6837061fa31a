// The fonts device text uses on Linux: files of Debian's font packages
// (fonts-liberation for Arial, Times New Roman and Courier New metrics,
// fonts-dejavu-core for wider coverage, fonts-wqy-microhei for Chinese),
// looked for at run time under the system's font folder.
#pragma once

#include "text/catalog_font_source.h"

namespace text {

inline constexpr const char* kDebianFontFolder = "/usr/share/fonts/truetype";
inline constexpr const char* kDebianFontPackages =
    "fonts-liberation fonts-dejavu-core fonts-wqy-microhei";

FontCatalog debianFontCatalog();

}  // namespace text
