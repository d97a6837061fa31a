// The properties every placed object has, movie clips and buttons alike:
// where it is, its scale and rotation, alpha, visibility, name and size.
#pragma once

#include <functional>

#include "avm1/value.h"
#include "swf/display_list.h"
#include "swf/types.h"

namespace avm1 {

class Vm;

// The display properties, by the ids Stage::display_property gives.
enum DisplayProperty {
    kX,
    kY,
    kXScale,
    kYScale,
    kCurrentFrame,
    kTotalFrames,
    kAlpha,
    kVisible,
    kWidth,
    kHeight,
    kRotation,
    kTarget,
    kFramesLoaded,
    kName,
    kDropTarget,
    kUrl,
    kHighQuality,
    kFocusRect,
    kSoundBufTime,
    kQuality,
    kXMouse,
    kYMouse,
    kParent,
};

// The bounds of the object's content drawn through a matrix, twips.
using BoundsThrough = std::function<swf::Rect(const swf::Matrix&)>;

// Reads a placement property (_x, _y, _xscale, _yscale, _rotation, _alpha,
// _visible, _name, _width, _height) of d (null: the root, untransformed).
// Returns false for the other ids.
bool getPlacement(Vm& vm, int id, const swf::DisplayObject* d, const BoundsThrough& bounds,
                  Value& out);
// Writes one; values that are not finite numbers leave it. Returns false for
// the other ids.
bool setPlacement(Vm& vm, int id, swf::DisplayObject& d, const BoundsThrough& bounds,
                  const Value& value);

}  // namespace avm1
