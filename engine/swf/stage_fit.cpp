#include "swf/stage_fit.h"

#include <array>
#include <utility>

namespace swf {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool names(std::string_view letters, char letter) {
    for (char c : letters)
        if (upper(c) == letter) return true;
    return false;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

constexpr std::array<std::pair<ScaleMode, const char*>, 4> kScaleModeNames{{
    {ScaleMode::ShowAll, "showAll"},
    {ScaleMode::NoBorder, "noBorder"},
    {ScaleMode::ExactFit, "exactFit"},
    {ScaleMode::NoScale, "noScale"},
}};

}  // namespace

StageAlign parseStageAlign(std::string_view letters) {
    using H = StageAlign::Horizontal;
    using V = StageAlign::Vertical;
    StageAlign align;
    if (names(letters, 'T'))
        align.vertical = V::Top;
    else if (names(letters, 'B'))
        align.vertical = V::Bottom;
    if (names(letters, 'L'))
        align.horizontal = H::Left;
    else if (names(letters, 'R'))
        align.horizontal = H::Right;
    return align;
}

std::string stageAlignName(StageAlign align) {
    using H = StageAlign::Horizontal;
    using V = StageAlign::Vertical;
    std::string name;
    if (align.vertical == V::Top) name += 'T';
    if (align.vertical == V::Bottom) name += 'B';
    if (align.horizontal == H::Left) name += 'L';
    if (align.horizontal == H::Right) name += 'R';
    return name;
}

std::optional<ScaleMode> parseScaleModeName(std::string_view name) {
    for (const auto& [mode, spelled] : kScaleModeNames)
        if (equalIgnoringCase(name, spelled)) return mode;
    return std::nullopt;
}

const char* scaleModeName(ScaleMode mode) {
    for (const auto& [known, spelled] : kScaleModeNames)
        if (known == mode) return spelled;
    return kScaleModeNames[0].second;
}

}  // namespace swf
