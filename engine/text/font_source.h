// Where device text gets its fonts: text that names a font the movie does
// not embed ("_sans", "Arial", "宋体") is drawn with a face the host
// provides. The engine asks by name and style; the host decides which files
// that means (Debian's font packages natively, the system's fonts folder on
// Windows) and the engine never touches a platform API.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/font_face.h"

namespace text {

// A face chosen for a name and style, with what the face itself lacks of
// that style: a family without an italic face is slanted, one without a bold
// face is thickened.
struct StyledFace {
    const FontFace* face = nullptr;
    bool fakeBold = false;
    bool fakeItalic = false;
    explicit operator bool() const { return face != nullptr; }
};

// Faces live as long as their source. A source is used by one thread at a
// time (faces load on first use); a host that shares one between threads
// serialises the calls, as the movie control does.
class FontSource {
public:
    virtual ~FontSource() = default;
    // The face for `name`: the named font, else the closest one there is,
    // else any font at all; empty when no font can be loaded.
    virtual StyledFace face(std::string_view name, bool bold, bool italic) = 0;
    // A face that has a glyph for c, for characters the chosen face lacks
    // (Chinese in a Latin font); empty when no face has one.
    virtual StyledFace fallbackFor(char32_t c, bool bold, bool italic) = 0;
    // The names of the fonts it has, as a font menu shows them.
    virtual std::vector<std::string> fontNames() { return {}; }
};

}  // namespace text
