// A font source over font files in folders, chosen through a catalog of
// families: natively Debian's font packages, in the Windows builds the
// system's fonts folder with Windows' own file names. Files are loaded when
// first asked for and kept.
//
// Fonts are read only from the folders the host names (system font
// folders), never from a movie; each file is still bounds-checked, so a
// damaged one is skipped with a message instead of being read out of range.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/font_source.h"

namespace text {

// One family's files, relative to a font folder; "name.ttc#1" is the second
// face of a collection. An empty style is made from the regular face.
struct FamilyFiles {
    std::vector<std::string> names;  // normalized names that choose it ("_sans", "arial")
    std::string regular, bold, italic, boldItalic;
};

struct FontCatalog {
    std::vector<std::filesystem::path> folders;  // searched in order
    std::vector<FamilyFiles> families;           // in order of preference
    // When no family loads: try every .ttf/.ttc file in the folders (a
    // Windows under Wine may hold only a few fonts).
    bool anyFileAsLastResort = false;
};

class CatalogFontSource final : public FontSource {
public:
    explicit CatalogFontSource(FontCatalog catalog);

    StyledFace face(std::string_view name, bool bold, bool italic) override;
    StyledFace fallbackFor(char32_t c, bool bold, bool italic) override;
    std::vector<std::string> fontNames() override;

    // Files that were found but could not be used, with the reason.
    std::vector<std::string> problems() const;

private:
    const FontFace* load(const std::string& file);
    StyledFace styled(const FamilyFiles& family, bool bold, bool italic);
    StyledFace anyFile();

    FontCatalog catalog_;
    std::map<std::string, std::unique_ptr<FontFace>> loaded_;  // null: missing or broken
    std::vector<std::string> problems_;
};

}  // namespace text
