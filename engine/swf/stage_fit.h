// How a player fits the stage into the area it draws in: the scale mode and
// the alignment, as a host sets them (the ActiveX control's Scale and SAlign)
// and as scripts read and choose them (Stage.scaleMode, Stage.align), with
// the names both use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace swf {

// How the stage is scaled into the output rectangle.
enum class ScaleMode {
    ShowAll,   // whole stage visible, aspect kept (the default)
    NoBorder,  // output filled, aspect kept, stage cropped
    ExactFit,  // stage stretched to the output
    NoScale,   // one twentieth of a pixel per twip
};

// The screen the player's window is on, in pixels, as scripts read it
// (System.capabilities); a host that knows its screen says so.
struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// Where the scaled stage sits along each axis where it is smaller or larger
// than the output. ExactFit leaves no room either way, so it has no say there.
struct StageAlign {
    enum class Horizontal { Centre, Left, Right };
    enum class Vertical { Centre, Top, Bottom };
    Horizontal horizontal = Horizontal::Centre;
    Vertical vertical = Vertical::Centre;
    bool operator==(const StageAlign&) const = default;
};

// The scale mode and the alignment together. A scale mode alone is the
// centred fit, so a host that never aligns passes just its mode.
struct StageFit {
    StageFit(ScaleMode mode = ScaleMode::ShowAll, StageAlign where = {})
        : scale(mode), align(where) {}
    ScaleMode scale;
    StageAlign align;
    bool operator==(const StageFit&) const = default;
};

// Alignment as the Flash Player spells it: the letters T, B, L and R in any
// order and case ("TL", "rb", "LT"); T wins over B and L over R, and a side
// not named stays centred, so "" and anything without those letters centre.
StageAlign parseStageAlign(std::string_view letters);
// The player's own spelling: "", "T", "B", "L", "R", "TL", "TR", "BL", "BR".
std::string stageAlignName(StageAlign align);

// Scale modes as scripts name them ("showAll", "noBorder", "exactFit",
// "noScale"); parsing ignores case and refuses other names.
std::optional<ScaleMode> parseScaleModeName(std::string_view name);
const char* scaleModeName(ScaleMode mode);

}  // namespace swf
