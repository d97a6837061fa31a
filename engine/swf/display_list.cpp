#include "swf/display_list.h"

#include <algorithm>

namespace swf {

namespace {

void apply_fields(DisplayObject& object, const PlaceObject& p) {
    // Once a script has moved an object the timeline's moves leave it alone.
    if (!object.transformed_by_script) {
        if (p.matrix) object.matrix = *p.matrix;
        if (p.color_transform) object.color_transform = *p.color_transform;
    }
    if (p.ratio) object.ratio = *p.ratio;
    if (p.name) object.name = *p.name;
    if (p.clip_depth) object.clip_depth = *p.clip_depth;
    if (p.blend_mode) object.blend_mode = *p.blend_mode;
    if (p.filters) object.filters = *p.filters;
    if (p.cache_as_bitmap) object.cache_as_bitmap = *p.cache_as_bitmap;
    if (p.visible) object.visible = *p.visible;
}

uint64_t nextFieldVersion() {
    static uint64_t version = 0;
    return ++version;
}

// A sprite timeline of one empty frame, for the empty clips scripts make.
const Timeline& empty_timeline() {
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
    if (observer_) observer_->fieldRemoved(*this);
}

TextField& FieldInstance::edit() {
    version_ = nextFieldVersion();
    edited_ = true;
    return field_;
}

TimelineInstance::TimelineInstance(const Movie& movie, const Timeline& timeline,
                                   TimelineObserver* observer)
    : TimelineInstance(movie, timeline,
                       Nesting{std::make_shared<size_t>(0), nullptr, 0, 0, observer}) {}

TimelineInstance::TimelineInstance(const Movie& movie, const Timeline& timeline, Nesting nesting)
    : movie_(movie), timeline_(timeline), nesting_(std::move(nesting)) {
    if (nesting_.parent) ++*nesting_.instances;
    enter_frame(0);
    tell(TimelineObserver::Entry::Start);
}

TimelineInstance::~TimelineInstance() {
    // Nested sprites go first, so that the observer hears of them while
    // their parent still exists.
    objects_.clear();
    setScriptMask(nullptr);
    if (maskedClip_) maskedClip_->scriptMask_ = nullptr;
    if (nesting_.observer) nesting_.observer->timeline_removed(*this);
    if (nesting_.parent) --*nesting_.instances;
}

void TimelineInstance::tell(TimelineObserver::Entry entry) {
    if (nesting_.observer) nesting_.observer->entered_frame(*this, entry);
}

uint32_t TimelineInstance::frame_count() const {
    return std::max(timeline_.frame_count(), 1u);
}

bool TimelineInstance::next_frame(bool loop) {
    for (auto& [depth, object] : objects_) {
        if (object.sprite) object.sprite->next_frame(true);
    }
    return step_frame(loop);
}

bool TimelineInstance::step_frame(bool loop) {
    if (current_ + 1 < frame_count()) {
        enter_frame(current_ + 1);
        tell(TimelineObserver::Entry::Step);
        return true;
    }
    // A one-frame timeline never replays its frame.
    if (!loop || frame_count() == 1) return false;
    rebuild(0);
    tell(TimelineObserver::Entry::Wrap);
    return true;
}

void TimelineInstance::goto_frame(uint32_t frame) {
    frame = std::min(frame, frame_count() - 1);
    if (frame == current_) return;
    if (frame < current_) {
        rebuild(frame);
    } else {
        while (current_ < frame) enter_frame(current_ + 1);
    }
    tell(TimelineObserver::Entry::Jump);
}

bool TimelineInstance::goto_label(const std::string& label) {
    auto frame = timeline_.frame_of_label(label);
    if (!frame) return false;
    goto_frame(*frame);
    return true;
}

void TimelineInstance::enter_frame(uint32_t frame) {
    current_ = frame;
    if (frame >= timeline_.frames.size()) return;
    for (const ControlTag& tag : timeline_.frames[frame].tags) apply(tag);
}

void TimelineInstance::apply(const ControlTag& tag) {
    if (const auto* p = std::get_if<PlaceObject>(&tag)) {
        place(*p);
    } else if (const auto* r = std::get_if<RemoveObject>(&tag)) {
        auto found = objects_.find(r->depth);
        // Objects scripts made or moved are not the timeline's to remove.
        if (found != objects_.end() && found->second.placed_frame != DisplayObject::kPlacedByScript)
            objects_.erase(found);
    }
}

void TimelineInstance::place(const PlaceObject& p) {
    // Flash Player ignores placements of characters the movie never defined.
    if (p.character_id && !movie_.character(*p.character_id)) return;
    auto existing = objects_.find(p.depth);
    if (existing != objects_.end() &&
        existing->second.placed_frame == DisplayObject::kPlacedByScript)
        return;
    if (p.move && existing != objects_.end()) {
        DisplayObject& object = existing->second;
        apply_fields(object, p);
        // Replacing keeps everything the tag does not give, but a new
        // character starts a new nested timeline.
        if (p.character_id && *p.character_id != object.character_id) {
            object.character_id = *p.character_id;
            object.sprite.reset();
            instantiate(object, &p);
        }
        return;
    }
    // A move with nothing to move, or a placement without a character.
    if (!p.character_id) return;
    DisplayObject object;
    object.depth = p.depth;
    object.character_id = *p.character_id;
    object.placed_frame = current_;
    apply_fields(object, p);
    objects_.erase(p.depth);
    DisplayObject& placed = objects_.emplace(p.depth, std::move(object)).first->second;
    instantiate(placed, &p);
}

void TimelineInstance::instantiate(DisplayObject& object, const PlaceObject* p) {
    if (replaying_) return;
    if (const auto* text = std::get_if<EditText>(movie_.character(object.character_id))) {
        const Font* font = nullptr;
        if (text->font_id) font = std::get_if<Font>(movie_.character(*text->font_id));
        makeField(object, text, textFieldFrom(*text, font));
        return;
    }
    const auto* sprite = std::get_if<Sprite>(movie_.character(object.character_id));
    if (!sprite) return;
    // A sprite inside itself would nest forever: Flash Player draws nothing there.
    for (const TimelineInstance* t = this; t && t->nesting_.parent; t = t->nesting_.parent) {
        if (t->nesting_.sprite_id == sprite->id) return;
    }
    make_instance(object, *sprite, p);
}

void TimelineInstance::make_instance(DisplayObject& object, const Sprite& sprite,
                                     const PlaceObject* p) {
    if (nesting_.level + 1 > kMaxNesting || *nesting_.instances >= kMaxSpriteInstances) return;
    Nesting nesting{nesting_.instances, this, sprite.id, nesting_.level + 1, nesting_.observer};
    object.sprite.reset(new TimelineInstance(movie_, sprite.timeline, std::move(nesting)));
    adopt(object);
    if (nesting_.observer) nesting_.observer->created(*object.sprite, p);
}

void TimelineInstance::makeField(DisplayObject& object, const EditText* definition,
                                 TextField field) {
    object.field =
        std::make_unique<FieldInstance>(*this, definition, std::move(field), nesting_.observer);
    adopt(object);
    if (nesting_.observer) nesting_.observer->fieldCreated(*object.field);
}

DisplayObject* TimelineInstance::attachField(Depth depth, const std::string& name,
                                             const Rect& bounds) {
    objects_.erase(depth);
    DisplayObject object;
    object.depth = depth;
    object.name = name;
    object.placed_frame = DisplayObject::kPlacedByScript;
    DisplayObject& placed = objects_.emplace(depth, std::move(object)).first->second;
    // The player's default: 12-pixel Times New Roman in black.
    TextField field;
    field.bounds = bounds;
    field.fontName = "Times New Roman";
    makeField(placed, nullptr, std::move(field));
    return &placed;
}

void TimelineInstance::adopt(DisplayObject& object) {
    if (object.sprite) object.sprite->owner_ = &object;
    if (object.field) object.field->owner_ = &object;
}

void TimelineInstance::rebuild(uint32_t frame) {
    DisplayList before = std::move(objects_);
    objects_.clear();
    replaying_ = true;
    for (uint32_t f = 0; f <= frame; ++f) enter_frame(f);
    replaying_ = false;
    // Objects scripts made stay where they are.
    for (auto& [depth, object] : before) {
        if (object.placed_frame == DisplayObject::kPlacedByScript && !objects_.count(depth)) {
            adopt(objects_.emplace(depth, std::move(object)).first->second);
        }
    }
    // Objects that were placed by the same frame's tags and still show the
    // same character are the same objects: they keep their nested state.
    for (auto& [depth, object] : objects_) {
        if (object.placed_frame == DisplayObject::kPlacedByScript) continue;
        auto old = before.find(depth);
        if (old != before.end() && old->second.character_id == object.character_id &&
            old->second.placed_frame == object.placed_frame &&
            (old->second.sprite || old->second.field)) {
            object.sprite = std::move(old->second.sprite);
            object.field = std::move(old->second.field);
            // What scripts did to it stays too.
            if (old->second.transformed_by_script) {
                object.matrix = old->second.matrix;
                object.color_transform = old->second.color_transform;
                object.transformed_by_script = true;
            }
            object.visible = old->second.visible;
            object.name = old->second.name;
            if (object.sprite && object.sprite->clipLayerDropped) object.clip_depth = 0;
            adopt(object);
        } else {
            instantiate(object, nullptr);
        }
    }
}

DisplayObject* TimelineInstance::attach(Depth depth, const Sprite* sprite,
                                        const std::string& name) {
    objects_.erase(depth);
    DisplayObject object;
    object.depth = depth;
    object.character_id = sprite ? sprite->id : 0;
    object.name = name;
    object.placed_frame = DisplayObject::kPlacedByScript;
    DisplayObject& placed = objects_.emplace(depth, std::move(object)).first->second;
    static const Sprite empty{0, 1, empty_timeline()};
    make_instance(placed, sprite ? *sprite : empty, nullptr);
    if (!placed.sprite) {
        objects_.erase(depth);
        return nullptr;
    }
    return &placed;
}

DisplayObject* TimelineInstance::duplicate(Depth from, Depth to, const std::string& name) {
    auto source = objects_.find(from);
    if (source == objects_.end() || !source->second.sprite || from == to) return nullptr;
    const DisplayObject& source_object = source->second;
    const Sprite* sprite = std::get_if<Sprite>(movie_.character(source_object.character_id));
    // attach may replace what is at `to`, never what is at `from`.
    const Matrix matrix = source_object.matrix;
    const ColorTransform color_transform = source_object.color_transform;
    const bool visible = source_object.visible;
    const uint8_t blend_mode = source_object.blend_mode;
    const std::vector<Filter> filters = source_object.filters;
    const bool cache_as_bitmap = source_object.cache_as_bitmap;
    DisplayObject* made = attach(to, sprite, name);
    if (!made) return nullptr;
    made->matrix = matrix;
    made->color_transform = color_transform;
    made->visible = visible;
    made->blend_mode = blend_mode;
    made->filters = filters;
    made->cache_as_bitmap = cache_as_bitmap;
    made->transformed_by_script = true;
    return made;
}

void TimelineInstance::setScriptMask(TimelineInstance* mask) {
    if (mask == this) return;
    if (scriptMask_) scriptMask_->maskedClip_ = nullptr;
    scriptMask_ = mask;
    if (!mask) return;
    if (mask->maskedClip_ && mask->maskedClip_ != this) mask->maskedClip_->scriptMask_ = nullptr;
    mask->maskedClip_ = this;
}

bool TimelineInstance::remove(Depth depth) {
    return objects_.erase(depth) > 0;
}

void TimelineInstance::swap(Depth from, Depth to) {
    if (from == to) return;
    auto a = objects_.extract(from);
    auto b = objects_.extract(to);
    if (!a.empty()) {
        a.key() = to;
        a.mapped().depth = to;
        // A swapped object belongs to the scripts from now on.
        a.mapped().placed_frame = DisplayObject::kPlacedByScript;
        adopt(objects_.insert(std::move(a)).position->second);
    }
    if (!b.empty()) {
        b.key() = from;
        b.mapped().depth = from;
        b.mapped().placed_frame = DisplayObject::kPlacedByScript;
        adopt(objects_.insert(std::move(b)).position->second);
    }
}

}  // namespace swf
