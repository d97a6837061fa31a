// Where the stage lands in the output: the transform from stage twips to
// device pixels for each scale mode and alignment.
#pragma once

#include "render/movie_player.h"
#include "swf/types.h"

namespace render {

// Maps the stage rectangle (twips) into a width x height pixel output:
// scaled by the mode, then placed against the edges the alignment names and
// centred along the others. A stage of no area is drawn as if it were NoScale.
swf::Matrix stageToDevice(const swf::Rect& stage, int width, int height, swf::StageFit fit);

// The pixels the stage touches, partly or wholly, drawn through
// stageToDevice; they may reach beyond the output (NoBorder, NoScale). A stage
// that covers no area, or one scaled to none, touches no pixel: the bounds are
// empty, at the pixel where its corner lands.
swf::PixelBounds stagePixelBounds(const swf::Rect& stage, int width, int height, swf::StageFit fit);

}  // namespace render
