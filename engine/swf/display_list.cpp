/*
 * Plays a timeline by applying each frame's tags to a map of display objects keyed by depth, and
 * makes nested timelines and text fields for the characters that need them. Going forwards applies
 * tags on top of the current list, while going back replays from frame 0 and then moves matching
 * nested state over from the old list. Script calls edit the same map and mark their objects with
 * kPlacedByScript, which makes the timeline's tags pass over them. Owners and mask partners are
 * linked by raw pointers, so whatever moves or destroys an object must keep those links right.
 */
#include "swf/display_list.h"

#include <algorithm>

namespace swf {

namespace {

// Copies only the fields the tag gives, so it serves new objects, where the rest keep their
// defaults, and modified ones, where the rest keep their present values.
void applyFields(DisplayObject& object, const PlaceObject& p) {
    // Once a script has moved an object the timeline's moves leave it alone.
    if (!object.transformedByScript) {
        if (p.matrix) object.matrix = *p.matrix;
        if (p.colorTransform) object.colorTransform = *p.colorTransform;
    }
    if (p.ratio) object.ratio = *p.ratio;
    if (p.name) object.name = *p.name;
    if (p.clipDepth) object.clipDepth = *p.clipDepth;
    if (p.blendMode) object.blendMode = *p.blendMode;
    if (p.filters) object.filters = *p.filters;
    if (p.cacheAsBitmap) object.cacheAsBitmap = *p.cacheAsBitmap;
    if (p.visible) object.visible = *p.visible;
}

// One counter serves all fields, so a version never repeats, not even for a new field that lands
// at a destroyed one's address. The first number is 1.
uint64_t nextFieldVersion() {
    static uint64_t version = 0;
    return ++version;
}

// A sprite timeline of one empty frame, for the empty clips scripts make.
const Timeline& emptyTimeline() {
    // Static because instances keep a reference to their timeline, not a copy.
    static const Timeline timeline{{Frame{}}, {}};
    return timeline;
}

}  // namespace

FieldInstance::FieldInstance(TimelineInstance& parent, const EditText* definition, TextField field,
                             TimelineObserver* observer)
    : parent_(parent),
      definition_(definition),
      field_(std::move(field)),
      observer_(observer),
      version_(nextFieldVersion()) {}

FieldInstance::~FieldInstance() {
    // The masked clip holds a raw pointer to this field, which would dangle otherwise.
    if (maskedClip_) maskedClip_->fieldMask_ = nullptr;
    if (observer_) observer_->fieldRemoved(*this);
}

TextField& FieldInstance::edit() {
    // The number changes here, before the caller writes anything. Call edit again for each later
    // change: writing through a kept reference leaves the version as it was.
    version_ = nextFieldVersion();
    edited_ = true;
    return field_;
}

// The root has no parent, sprite id 0 and level 0, and starts the instance counter that its whole
// tree shares.
TimelineInstance::TimelineInstance(const Movie& movie, const Timeline& timeline,
                                   TimelineObserver* observer)
    : TimelineInstance(movie, timeline,
                       Nesting{std::make_shared<size_t>(0), nullptr, 0, 0, observer}) {}

TimelineInstance::TimelineInstance(const Movie& movie, const Timeline& timeline, Nesting nesting)
    : movie_(movie), timeline_(timeline), nesting_(std::move(nesting)) {
    // The root is not counted, and the destructor's decrement has the same condition to keep the
    // count balanced.
    if (nesting_.parent) ++*nesting_.instances;
    if (nesting_.spriteId != 0) {
        auto grid = movie_.scalingGrids.find(nesting_.spriteId);
        if (grid != movie_.scalingGrids.end()) scale9Grid = grid->second;
    }
    // The tags come first, so sprites nested in this frame report their own Start before this
    // timeline does. A nested instance has no owner yet at this point: makeInstance sets it after
    // construction.
    enterFrame(0);
    tell(TimelineObserver::Entry::Start);
}

TimelineInstance::~TimelineInstance() {
    // Nested sprites go first, so that the observer hears of them while
    // their parent still exists.
    objects_.clear();
    // Cuts the link to the mask of this clip; the next line cuts the link to the clip this one
    // masks.
    clearScriptMask();
    if (maskedClip_) maskedClip_->scriptMask_ = nullptr;
    if (nesting_.observer) nesting_.observer->timelineRemoved(*this);
    if (nesting_.parent) --*nesting_.instances;
}

void TimelineInstance::tell(TimelineObserver::Entry entry) {
    if (nesting_.observer) nesting_.observer->enteredFrame(*this, entry);
}

uint32_t TimelineInstance::frameCount() const {
    // A timeline without frames counts as having one, which keeps frameCount() - 1 from wrapping
    // below zero.
    return std::max(timeline_.frameCount(), 1u);
}

bool TimelineInstance::nextFrame(bool loop) {
    // Nested sprites advance before the tags of the new frame run, so a sprite placed by this step
    // stays on its first frame until the next one. They loop even when this timeline does not.
    for (auto& [depth, object] : objects_) {
        if (object.sprite) object.sprite->nextFrame(true);
    }
    return stepFrame(loop);
}

bool TimelineInstance::stepFrame(bool loop) {
    if (current_ + 1 < frameCount()) {
        enterFrame(current_ + 1);
        tell(TimelineObserver::Entry::Step);
        return true;
    }
    // A one-frame timeline never replays its frame.
    if (!loop || frameCount() == 1) return false;
    rebuild(0);
    tell(TimelineObserver::Entry::Wrap);
    return true;
}

void TimelineInstance::gotoFrame(uint32_t frame) {
    // Frames past the end land on the last: 50 in a ten-frame timeline gives 9. Going to the
    // current frame does nothing, and the observer is not told.
    frame = std::min(frame, frameCount() - 1);
    if (frame == current_) return;
    if (frame < current_) {
        rebuild(frame);
    } else {
        while (current_ < frame) enterFrame(current_ + 1);
    }
    tell(TimelineObserver::Entry::Jump);
}

bool TimelineInstance::gotoLabel(const std::string& label) {
    auto frame = timeline_.frameOfLabel(label);
    if (!frame) return false;
    gotoFrame(*frame);
    return true;
}

void TimelineInstance::enterFrame(uint32_t frame) {
    // Set before the tags run, because place records it as the object's placedFrame.
    current_ = frame;
    // A timeline without frames still enters frame 0, where there are no tags to apply.
    if (frame >= timeline_.frames.size()) return;
    for (const ControlTag& tag : timeline_.frames[frame].tags) apply(tag);
}

void TimelineInstance::apply(const ControlTag& tag) {
    if (const auto* p = std::get_if<PlaceObject>(&tag)) {
        // Only placements and removals change the list; script and sound tags are passed over
        // here.
        place(*p);
    } else if (const auto* r = std::get_if<RemoveObject>(&tag)) {
        // The depth alone picks the object; a character id in the tag is not compared.
        auto found = objects_.find(r->depth);
        // Objects scripts made or moved are not the timeline's to remove.
        if (found != objects_.end() && found->second.placedFrame != DisplayObject::kPlacedByScript)
            objects_.erase(found);
    }
}

void TimelineInstance::place(const PlaceObject& p) {
    // Flash Player ignores placements of characters the movie never defined.
    if (p.characterId && !movie_.character(*p.characterId)) return;
    // A depth held by a script's object is closed to the timeline, for new placements and moves
    // alike.
    auto existing = objects_.find(p.depth);
    if (existing != objects_.end() &&
        existing->second.placedFrame == DisplayObject::kPlacedByScript)
        return;
    if (p.move && existing != objects_.end()) {
        DisplayObject& object = existing->second;
        // The object's placedFrame stays that of its first placement, which is how rebuild
        // recognises it later.
        applyFields(object, p);
        // Replacing keeps everything the tag does not give, but a new
        // character starts a new nested timeline.
        if (p.characterId && *p.characterId != object.characterId) {
            object.characterId = *p.characterId;
            object.sprite.reset();
            instantiate(object, &p);
        }
        return;
    }
    // A move with nothing to move, or a placement without a character.
    if (!p.characterId) return;
    DisplayObject object;
    object.depth = p.depth;
    object.characterId = *p.characterId;
    object.placedFrame = current_;
    applyFields(object, p);
    // emplace would keep an existing entry and drop the new one, so the depth is emptied first.
    objects_.erase(p.depth);
    // The object goes into the map before its sprite or field is made, since these keep a pointer
    // to it. Map entries do not move, so the address stays good.
    DisplayObject& placed = objects_.emplace(p.depth, std::move(object)).first->second;
    instantiate(placed, &p);
}

void TimelineInstance::instantiate(DisplayObject& object, const PlaceObject* p) {
    // During a replay most placements may be replaced or removed again by later frames. rebuild
    // makes the instances afterwards, for the objects that are left and found no old state to take
    // over.
    if (replaying_) return;
    if (const auto* text = std::get_if<EditText>(movie_.character(object.characterId))) {
        const Font* font = nullptr;
        if (text->fontId) font = std::get_if<Font>(movie_.character(*text->fontId));
        makeField(object, text, textFieldFrom(*text, font));
        return;
    }
    const auto* sprite = std::get_if<Sprite>(movie_.character(object.characterId));
    if (!sprite) return;
    // A sprite inside itself would nest forever: Flash Player draws nothing there.
    for (const TimelineInstance* t = this; t && t->nesting_.parent; t = t->nesting_.parent) {
        // Climbs from this instance to the root, so indirect nesting is caught too: with sprite 5
        // holding 7 and 7 holding 5, the inner 5 gets no instance.
        if (t->nesting_.spriteId == sprite->id) return;
    }
    makeInstance(object, *sprite, p);
}

void TimelineInstance::makeInstance(DisplayObject& object, const Sprite& sprite,
                                    const PlaceObject* p) {
    // The root is level 0, so level 64 is still made and 65 is refused. A refused object stays
    // without a sprite. attach comes here directly, without the check for a sprite inside itself,
    // so these limits are what bounds it.
    if (nesting_.level + 1 > kMaxNesting || *nesting_.instances >= kMaxSpriteInstances) return;
    Nesting nesting{nesting_.instances, this, sprite.id, nesting_.level + 1, nesting_.observer};
    // The constructor already applies the first frame and so builds the nested tree, which means
    // inner sprites are reported as created before outer ones. make_unique could not reach this
    // private constructor.
    object.sprite.reset(new TimelineInstance(movie_, sprite.timeline, std::move(nesting)));
    adopt(object);
    if (nesting_.observer) nesting_.observer->created(*object.sprite, p);
}

void TimelineInstance::makeField(DisplayObject& object, const EditText* definition,
                                 TextField field) {
    object.field =
        std::make_unique<FieldInstance>(*this, definition, std::move(field), nesting_.observer);
    // The owner is set before the observer hears of the field, so the observer can already ask for
    // it.
    adopt(object);
    if (nesting_.observer) nesting_.observer->fieldCreated(*object.field);
}

DisplayObject* TimelineInstance::attachField(Depth depth, const std::string& name,
                                             const Rect& bounds) {
    objects_.erase(depth);
    DisplayObject object;
    object.depth = depth;
    object.name = name;
    object.placedFrame = DisplayObject::kPlacedByScript;
    DisplayObject& placed = objects_.emplace(depth, std::move(object)).first->second;
    // The player's default: 12-pixel Times New Roman in black.
    TextField field;
    field.bounds = bounds;
    field.fontName = "Times New Roman";
    makeField(placed, nullptr, std::move(field));
    return &placed;
}

void TimelineInstance::adopt(DisplayObject& object) {
    // Points the sprite and field back at the object that holds them. Needed whenever they end up
    // in an object at another address.
    if (object.sprite) object.sprite->owner_ = &object;
    if (object.field) object.field->owner_ = &object;
}

void TimelineInstance::rebuild(uint32_t frame) {
    // The old list is set aside, the tags of frames 0 to the target are replayed into an empty
    // one, and then nested state is carried over. Going from frame 8 to 5, a sprite placed at 2
    // keeps playing where it was, while one first placed at 7 goes away with the old list when
    // this function ends.
    DisplayList before = std::move(objects_);
    objects_.clear();
    replaying_ = true;
    for (uint32_t f = 0; f <= frame; ++f) enterFrame(f);
    replaying_ = false;
    // Objects scripts made stay where they are.
    for (auto& [depth, object] : before) {
        // A script's object comes back only if the replay left its depth free.
        if (object.placedFrame == DisplayObject::kPlacedByScript && !objects_.count(depth)) {
            adopt(objects_.emplace(depth, std::move(object)).first->second);
        }
    }
    // Objects that were placed by the same frame's tags and still show the
    // same character are the same objects: they keep their nested state.
    for (auto& [depth, object] : objects_) {
        // These were moved over whole by the loop above.
        if (object.placedFrame == DisplayObject::kPlacedByScript) continue;
        auto old = before.find(depth);
        if (old != before.end() && old->second.characterId == object.characterId &&
            old->second.placedFrame == object.placedFrame &&
            (old->second.sprite || old->second.field)) {
            // Moving the pointers out leaves the old object empty, so destroying the old list does
            // not take the kept sprite or field with it.
            object.sprite = std::move(old->second.sprite);
            object.field = std::move(old->second.field);
            // What scripts did to it stays too.
            if (old->second.transformedByScript) {
                object.matrix = old->second.matrix;
                object.colorTransform = old->second.colorTransform;
                object.transformedByScript = true;
            }
            // Visibility and name come from the old object whether or not a script transformed it.
            object.visible = old->second.visible;
            object.name = old->second.name;
            // The replayed tag has set clipDepth again, so a dropped mask layer must be cleared
            // once more.
            if (object.sprite && object.sprite->clipLayerDropped) object.clipDepth = 0;
            adopt(object);
        } else {
            instantiate(object, nullptr);
        }
    }
}

DisplayObject* TimelineInstance::attach(Depth depth, const Sprite* sprite,
                                        const std::string& name) {
    // What was here is destroyed first, and stays gone even if the nesting limits then refuse the
    // new clip.
    objects_.erase(depth);
    DisplayObject object;
    object.depth = depth;
    object.characterId = sprite ? sprite->id : 0;
    object.name = name;
    object.placedFrame = DisplayObject::kPlacedByScript;
    DisplayObject& placed = objects_.emplace(depth, std::move(object)).first->second;
    // Static for the same reason as its timeline: the instance refers to the sprite's timeline for
    // as long as it lives.
    static const Sprite empty{0, 1, emptyTimeline()};
    makeInstance(placed, sprite ? *sprite : empty, nullptr);
    if (!placed.sprite) {
        objects_.erase(depth);
        return nullptr;
    }
    return &placed;
}

DisplayObject* TimelineInstance::attachBitmap(Depth depth, std::shared_ptr<ScriptBitmap> bitmap,
                                              bool smoothing, PixelSnapping snapping) {
    objects_.erase(depth);
    DisplayObject object;
    object.depth = depth;
    object.placedFrame = DisplayObject::kPlacedByScript;
    object.bitmap = std::move(bitmap);
    object.bitmapSmoothing = smoothing;
    object.pixelSnapping = snapping;
    return &objects_.emplace(depth, std::move(object)).first->second;
}

uint64_t Drawing::bitmapsVersion() const {
    uint64_t latest = 0;
    for (const auto& b : bitmaps) latest = std::max(latest, b->version);
    return latest;
}

DisplayObject* TimelineInstance::duplicate(Depth from, Depth to, const std::string& name) {
    auto source = objects_.find(from);
    if (source == objects_.end() || !source->second.sprite || from == to) return nullptr;
    const DisplayObject& sourceObject = source->second;
    // Null when the character is no sprite; attach then makes an empty clip, which takes on the
    // look copied below.
    const Sprite* sprite = std::get_if<Sprite>(movie_.character(sourceObject.characterId));
    // attach may replace what is at `to`, never what is at `from`.
    const Matrix matrix = sourceObject.matrix;
    const ColorTransform colorTransform = sourceObject.colorTransform;
    const bool visible = sourceObject.visible;
    const uint8_t blendMode = sourceObject.blendMode;
    const std::vector<Filter> filters = sourceObject.filters;
    const bool cacheAsBitmap = sourceObject.cacheAsBitmap;
    // The copy shows what the drawing API drew into the original, and what
    // scripts set on it beside its placement: all of it is the clip's look.
    const TimelineInstance& sourceClip = *sourceObject.sprite;
    std::shared_ptr<Drawing> drawing = sourceClip.drawing;
    const std::optional<Rgba> opaqueBackground = sourceClip.opaqueBackground;
    const std::optional<Rect> scrollRect = sourceClip.scrollRect;
    const std::optional<Rect> scale9Grid = sourceClip.scale9Grid;
    const bool forceSmoothing = sourceClip.forceSmoothing;
    DisplayObject* made = attach(to, sprite, name);
    if (!made) return nullptr;
    if (made->sprite) {
        made->sprite->drawing = std::move(drawing);
        made->sprite->opaqueBackground = opaqueBackground;
        made->sprite->scrollRect = scrollRect;
        // Replaces the grid the constructor took from the movie, so that a grid set or cleared by
        // a script carries over.
        made->sprite->scale9Grid = scale9Grid;
        made->sprite->forceSmoothing = forceSmoothing;
    }
    made->matrix = matrix;
    made->colorTransform = colorTransform;
    made->visible = visible;
    made->blendMode = blendMode;
    made->filters = filters;
    made->cacheAsBitmap = cacheAsBitmap;
    made->transformedByScript = true;
    return made;
}

void TimelineInstance::setScriptMask(TimelineInstance& mask) {
    // A clip cannot mask itself: the call is ignored and any present mask stays.
    if (&mask == this) return;
    clearScriptMask();
    // A mask serves one clip, so the clip it revealed before loses its pointer to it before the
    // new link is made at both ends.
    if (mask.maskedClip_ && mask.maskedClip_ != this) mask.maskedClip_->scriptMask_ = nullptr;
    mask.maskedClip_ = this;
    scriptMask_ = &mask;
}

void TimelineInstance::setScriptMask(FieldInstance& mask) {
    // This drops a mask of either kind, so a clip never has a clip and a field as masks at once.
    clearScriptMask();
    if (mask.maskedClip_ && mask.maskedClip_ != this) mask.maskedClip_->fieldMask_ = nullptr;
    mask.maskedClip_ = this;
    fieldMask_ = &mask;
}

void TimelineInstance::clearScriptMask() {
    // The partners' back pointers go first, while this clip still knows who they are.
    if (scriptMask_) scriptMask_->maskedClip_ = nullptr;
    if (fieldMask_) fieldMask_->maskedClip_ = nullptr;
    scriptMask_ = nullptr;
    fieldMask_ = nullptr;
}

bool TimelineInstance::remove(Depth depth) {
    return objects_.erase(depth) > 0;
}

void TimelineInstance::swap(Depth from, Depth to) {
    if (from == to) return;
    // Both entries are taken out before either goes back, so their keys cannot clash. A node
    // handle keeps the object itself in place, nested instance and all. If one depth is empty, the
    // other object simply moves.
    auto a = objects_.extract(from);
    auto b = objects_.extract(to);
    if (!a.empty()) {
        a.key() = to;
        // The object's own depth must follow the map key.
        a.mapped().depth = to;
        // A swapped object belongs to the scripts from now on.
        a.mapped().placedFrame = DisplayObject::kPlacedByScript;
        adopt(objects_.insert(std::move(a)).position->second);
    }
    if (!b.empty()) {
        b.key() = from;
        b.mapped().depth = from;
        b.mapped().placedFrame = DisplayObject::kPlacedByScript;
        adopt(objects_.insert(std::move(b)).position->second);
    }
}

}  // namespace swf
