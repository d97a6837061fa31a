// flash.display.BitmapData: a script's bitmap, its pixels shared with the
// clips that show it (attachBitmap, beginBitmapFill), which draw it as it
// is at each frame.
#pragma once

#include <memory>

#include "avm1/object.h"
#include "swf/bitmap.h"
#include "swf/display_list.h"
#include "swf/filter.h"

namespace avm1 {

class BitmapDataObject final : public Object {
public:
    explicit BitmapDataObject(Object* proto) : Object(proto) {}
    // Null when the size asked for was out of range, and once disposed.
    std::shared_ptr<swf::ScriptBitmap> bitmap;
};

// The live bitmap of a BitmapData value, or null.
swf::ScriptBitmap* liveBitmap(const Value& v);

// What BitmapData.draw asks of the renderer: a clip's content (as at its
// own origin, without its placement) or a bitmap, drawn into a target
// bitmap over what it holds.
struct BitmapPaint {
    const swf::TimelineInstance* clip = nullptr;
    const swf::Bitmap* bitmap = nullptr;  // when not a clip
    swf::Matrix matrix;                   // from the source's twips to the target's
    swf::ColorTransform colorTransform;
    // How what is drawn combines with the target's pixels.
    swf::BlendMode blendMode = swf::BlendMode::Normal;
    bool smoothing = false;
    // The target's pixels it may change, right and bottom exclusive.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// How far a filter spreads an image's pixels on each side, in pixels.
struct FilterSpread {
    int x = 0, y = 0;
};

class BitmapPainter {
public:
    virtual void paint(const BitmapPaint& job, swf::Bitmap& target) = 0;
    // A filter applied to an image in place, as to an object that size
    // drawn at its own size; what lies outside the image counts as clear.
    virtual void filter(const swf::Filter& filter, swf::Bitmap& image) = 0;
    virtual FilterSpread spread(const swf::Filter& filter) = 0;

protected:
    ~BitmapPainter() = default;
};

}  // namespace avm1
