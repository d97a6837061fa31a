// Where the stage lands in the control's area for each scale mode. The engine
// draws the stage itself; the control needs the rectangle to paint the area
// around it in the container's background colour.
#pragma once

#include "render/movie_player.h"

namespace flashctl {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// The pixels the stage touches, partly or wholly, in a width x height area; it
// may reach beyond the area (NoBorder, NoScale). An empty stage gives an empty
// rectangle at the area's centre.
PixelRect stageRect(int stageWidthTwips, int stageHeightTwips, int width, int height,
                    swf::ScaleMode scale);

}  // namespace flashctl
