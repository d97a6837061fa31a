// startDrag and stopDrag: the dragged clip's position follows the pointer in
// its parent's space, and where it is let go names the clip it was dropped
// on (_droptarget).
#include <algorithm>

#include "avm1/clip_geometry.h"
#include "avm1/hit_test.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

// The pointer in the space of the clip's parent, twips.
swf::Point pointerInParent(ClipObject* clip, double x, double y) {
    // The loop joins the matrices from the parent up to the root, each outer one on the left, so m
    // leads from the parent's space to the stage and toLocal takes the stage point back down. The
    // clip's own matrix stays out of it, since its tx and ty are what the drag sets.
    swf::TimelineInstance* parent = clip->instance->parent();
    swf::Matrix m;
    for (const swf::TimelineInstance* t = parent; t && t->owner(); t = t->parent())
        m = t->owner()->matrix * m;
    return toLocal(m, x, y);
}

bool draggable(const ClipObject* clip) {
    return clip && clip->instance && clip->instance->owner() && clip->instance->parent();
}

}  // namespace

void Stage::startDrag(ClipObject* clip, bool lockCenter, std::optional<DragBounds> bounds) {
    if (!draggable(clip)) return;
    Drag drag{clip, 0, 0, bounds};
    // Without lockCenter the clip keeps its distance from the pointer: grabbed at 500 with tx 300,
    // the offset is 200, and a pointer at 560 puts tx at 360.
    if (!lockCenter) {
        const swf::Point at = pointerInParent(clip, mouseX_, mouseY_);
        const swf::Matrix& m = clip->instance->owner()->matrix;
        drag.offsetX = at.x - m.tx;
        drag.offsetY = at.y - m.ty;
    }
    drag_ = drag;
    followDrag();
}

void Stage::stopDrag() {
    if (!drag_) return;
    ClipObject* clip = drag_->clip;
    // The path must be taken before drag_ is reset, because clipUnder passes over the dragged clip
    // only while drag_ names it.
    if (draggable(clip)) clip->dropTarget = dropTargetPath();
    drag_.reset();
}

void Stage::followDrag() {
    if (!drag_) return;
    if (!draggable(drag_->clip)) {
        drag_.reset();
        return;
    }
    const swf::Point at = pointerInParent(drag_->clip, mouseX_, mouseY_);
    double x = at.x - drag_->offsetX, y = at.y - drag_->offsetY;
    if (const auto& b = drag_->bounds) {
        // Bounds are multiplied by 20 to give twips. They may come in either order, and std::clamp
        // needs the lower one first.
        x = std::clamp(x, std::min(b->left, b->right) * 20, std::max(b->left, b->right) * 20);
        y = std::clamp(y, std::min(b->top, b->bottom) * 20, std::max(b->top, b->bottom) * 20);
    }
    swf::DisplayObject& object = *drag_->clip->instance->owner();
    object.matrix.tx = x;
    object.matrix.ty = y;
    object.transformedByScript = true;
    drag_->clip->dropTarget = dropTargetPath();
}

std::string Stage::dropTargetPath() {
    ClipObject* under = clipUnder(*root_, mouseX_, mouseY_, 0);
    return under ? under->path(true) : "";
}

ClipObject* Stage::clipUnder(swf::TimelineInstance& instance, double x, double y, int depth) {
    if (depth > swf::TimelineInstance::kMaxNesting) return nullptr;
    auto& list = instance.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        swf::DisplayObject& object = it->second;
        if (!object.visible || object.clipDepth != 0 || !object.sprite) continue;
        ClipObject* clip = objectFor(*object.sprite);
        if (drag_ && clip == drag_->clip) continue;
        const swf::Point local = toLocal(object.matrix, x, y);
        // Children are tried before the clip itself, so the innermost clip hit is the one named.
        if (ClipObject* inner = clipUnder(*object.sprite, local.x, local.y, depth + 1))
            return inner;
        if (instanceContains(movie_, *object.sprite, local.x, local.y)) return clip;
    }
    return nullptr;
}

}  // namespace avm1
