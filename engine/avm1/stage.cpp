#include "avm1/stage.h"

#include <algorithm>

#include "avm1/button_object.h"
#include "avm1/text.h"
#include "swf/error.h"
#include "swf/reader.h"
#include "swf/tag_code.h"

namespace avm1 {

namespace {

// A frame's scripts may queue others; a movie that keeps doing so within
// one frame is broken, and is cut off there.
constexpr size_t kMaxQueuedPerFrame = 1 << 16;
constexpr size_t kMaxMessages = 64;

// The display properties' names, in the order clip_object.cpp numbers them.
constexpr const char* kDisplayProperties[] = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse",      "_parent",
};

bool hasButtonActions(const swf::Movie& movie) {
    for (const auto& [id, character] : movie.characters)
        if (auto* button = std::get_if<swf::Button>(&character))
            for (const swf::ButtonAction& action : button->actions)
                if (!action.actions.empty()) return true;
    return false;
}

bool hasScripts(const swf::Timeline& timeline) {
    for (const swf::Frame& frame : timeline.frames)
        for (const swf::ControlTag& tag : frame.tags) {
            if (std::holds_alternative<swf::DoAction>(tag) ||
                std::holds_alternative<swf::InitAction>(tag))
                return true;
            if (auto* p = std::get_if<swf::PlaceObject>(&tag); p && !p->clipActions.empty())
                return true;
        }
    return false;
}

}  // namespace

Stage::Stage(const swf::Movie& movie, Options options)
    : traceOutput(std::move(options.traceOutput)),
      movie_(movie),
      vm_(movie.header.version),
      runScripts_(options.runScripts),
      timelineObserver_(options.timelineObserver),
      buttonSound_(std::move(options.buttonSound)),
      sounds_(options.sounds),
      textEngine_(options.textEngine),
      painter_(options.painter),
      screen_(options.screen),
      localTimeOffset_(std::move(options.localTimeOffset)) {
    vm_.legacyText = movie.legacyText.get();
    vm_.host = this;
    vm_.maxSteps = options.maxSteps;
    vm_.traceOutput = [this](const std::string& line) {
        if (traceOutput) traceOutput(line);
    };
    installStageBuiltins(*this);
    scripted_ = hasScripts(movie.timeline);
    for (const auto& [id, character] : movie.characters)
        if (auto* sprite = std::get_if<swf::Sprite>(&character))
            scripted_ |= hasScripts(sprite->timeline);
    scripted_ |= hasButtonActions(movie);
    scripted_ &= runScripts_;
    for (const swf::Frame& frame : movie.timeline.frames)
        for (const swf::ControlTag& tag : frame.tags) {
            auto* raw = std::get_if<swf::RawTag>(&tag);
            if (!raw || raw->code != uint16_t(swf::TagCode::ExportAssets)) continue;
            for (auto& [id, name] : swf::exportedNames(movie, *raw))
                exports_.emplace(text::toLower(name), id);
        }
    root_ = std::make_unique<swf::TimelineInstance>(movie_, movie_.timeline, this);
    ClipObject* root = objectFor(*root_);
    // The root is the oldest clip: it runs its frame after those it holds.
    std::erase(execList_, root);
    execList_.insert(execList_.begin(), root);
    root->loaded = true;
    queueEnteredFrame(root);
    runQueue();
    refreshBoundFields();
}

ButtonObject* Stage::buttonObject(ClipObject* parent, swf::DisplayObject& object) {
    if (object.scriptObject) return static_cast<ButtonObject*>(object.scriptObject);
    const swf::Character* c = movie_.character(object.characterId);
    if (object.sprite || !c || !std::holds_alternative<swf::Button>(*c)) return nullptr;
    auto* made = vm_.heap.make<ButtonObject>(buttonProto, *this, parent, object.depth);
    object.scriptObject = made;
    vm_.set(made, "trackAsMenu", Value::boolean(std::get<swf::Button>(*c).trackAsMenu));
    return made;
}

Stage::~Stage() {
    tearingDown_ = true;
    root_.reset();
}

Object* Stage::rootClip() {
    return root_ ? objectFor(*root_) : nullptr;
}

Object* Stage::level(int number) {
    return number == 0 ? rootClip() : nullptr;
}

ClipObject* Stage::objectFor(swf::TimelineInstance& instance) {
    if (instance.scriptObject) return static_cast<ClipObject*>(instance.scriptObject);
    auto* clip = vm_.heap.make<ClipObject>(vm_.movieClipProto, *this, &instance);
    instance.scriptObject = clip;
    execList_.push_back(clip);
    // A library symbol with a registered class is an instance of it.
    if (Object* cls = registeredClass(instance.spriteId())) {
        Object* prototype = vm_.get(cls, vm_.names.prototype).asObject();
        if (prototype) clip->setProto(prototype);
    }
    return clip;
}

void Stage::created(swf::TimelineInstance& instance, const swf::PlaceObject* place) {
    if (timelineObserver_) timelineObserver_->created(instance, place);
    if (tearingDown_) return;
    ClipObject* clip = objectFor(instance);
    if (place && !place->clipActions.empty()) clip->handlers = &place->clipActions;
    created_.emplace_back(clip, place != nullptr);
}

void Stage::enteredFrame(const swf::TimelineInstance& timeline, Entry entry) {
    if (timelineObserver_) timelineObserver_->enteredFrame(timeline, entry);
}

void Stage::timelineRemoved(const swf::TimelineInstance& instance) {
    if (timelineObserver_) timelineObserver_->timelineRemoved(instance);
    auto* clip = static_cast<ClipObject*>(instance.scriptObject);
    if (!clip) return;
    std::erase(execList_, clip);
    std::erase_if(created_, [clip](const auto& c) { return c.first == clip; });
    if (!tearingDown_ && clip->loaded) queueEvent(clip, swf::clip_event::kUnload, "onUnload");
    clip->instance = nullptr;
}

void Stage::queueFrame(ClipObject* clip) {
    swf::TimelineInstance* instance = clip->instance;
    if (!instance || !scripted_) return;
    const swf::Timeline& timeline = instance->timeline();
    uint32_t frame = instance->currentFrame();
    if (frame >= timeline.frames.size()) return;
    // A sprite's initialisation comes before the frame's own scripts.
    for (const swf::ControlTag& tag : timeline.frames[frame].tags)
        if (auto* init = std::get_if<swf::InitAction>(&tag))
            if (initializedSprites_.insert(init->spriteId).second)
                queue_.push_back({clip, init->actions});
    for (const swf::ControlTag& tag : timeline.frames[frame].tags)
        if (auto* action = std::get_if<swf::DoAction>(&tag))
            queue_.push_back({clip, action->actions});
}

void Stage::queueEnteredFrame(ClipObject* clip) {
    queueFrame(clip);
    flushCreated();
}

void Stage::flushCreated() {
    // Clips placed on the way run their first frame after their parent's.
    while (!created_.empty()) {
        auto [clip, by_tag] = created_.front();
        created_.erase(created_.begin());
        if (!clip->instance) continue;
        clip->loaded = true;
        queueFrame(clip);
        queueEvent(clip, swf::clip_event::kLoad, "onLoad");
    }
}

void Stage::queueEvent(ClipObject* clip, uint32_t event, std::string_view method) {
    if (!scripted_) return;
    if (clip->handlers)
        for (const swf::ClipAction& handler : *clip->handlers)
            if (handler.events & event) queue_.push_back({clip, handler.actions});
    if (!method.empty()) queue_.push_back({clip, {}, vm_.heap.intern(method)});
}

void Stage::runQueue() {
    size_t ran = 0;
    while (!queue_.empty()) {
        if (++ran > kMaxQueuedPerFrame) {
            report("scripts queued more than " + std::to_string(kMaxQueuedPerFrame) +
                   " actions in one frame; the rest were dropped");
            queue_.clear();
            break;
        }
        Queued q = queue_.front();
        queue_.pop_front();
        std::string error;
        if (q.method) {
            Object* self = q.receiver ? q.receiver : q.clip;
            Value fn = vm_.get(self, q.method);
            if (fn.isObject()) error = vm_.callFromHost(fn, self, {});
        } else {
            error = vm_.run(q.code, q.clip);
        }
        if (!error.empty()) report(error);
        flushCreated();
    }
}

void Stage::callFrame(ClipObject* clip, uint32_t frame) {
    if (!clip->instance) return;
    const swf::Timeline& timeline = clip->instance->timeline();
    if (frame >= timeline.frames.size()) return;
    for (const swf::ControlTag& tag : timeline.frames[frame].tags)
        if (auto* action = std::get_if<swf::DoAction>(&tag)) {
            std::string error = vm_.run(action->actions, clip);
            if (!error.empty()) throw ScriptAbort{error};
        }
}

void Stage::advance(bool loop) {
    timeMs_ += 1000.0 / movie_.frameRate();
    if (resizePending_) broadcastResize();
    // Clips made during this frame wait for the next one.
    std::vector<ClipObject*> order(execList_.rbegin(), execList_.rend());
    for (ClipObject* clip : order) {
        if (!clip->instance) continue;
        queueEvent(clip, swf::clip_event::kEnterFrame, "onEnterFrame");
        swf::TimelineInstance& instance = *clip->instance;
        if (!instance.playing) continue;
        const bool is_root = &instance == root_.get();
        if (instance.stepFrame(is_root ? loop : true)) queueEnteredFrame(clip);
    }
    runQueue();
    for (const std::string& error : vm_.runTimers(timeMs_)) report(error);
    if (sounds_)
        for (const std::string& error : soundWatch_.poll(vm_, *sounds_)) report(error);
    runQueue();
    followDrag();
    // What moved under a still pointer is rolled over or out as well.
    if (pointerInside_ || hovered_ || pressed_) {
        updatePointer();
        runQueue();
    }
    refreshBoundFields();
    if (auto* field = dynamic_cast<TextFieldObject*>(focus_)) field->blink(timeMs_);
    if (vm_.heap.wantsCollection()) vm_.collect();
}

void Stage::gotoRoot(uint32_t frame) {
    ClipObject* root = objectFor(*root_);
    frame = std::min(frame, root_->frameCount() - 1);
    if (frame == root_->currentFrame()) return;
    root_->gotoFrame(frame);
    queueEnteredFrame(root);
    runQueue();
    refreshBoundFields();
}

void Stage::setView(int width, int height, swf::StageFit hostFit) {
    hostFit_ = hostFit;
    if (width == viewWidth_ && height == viewHeight_) return;
    const bool first = viewWidth_ == 0 && viewHeight_ == 0;
    viewWidth_ = width;
    viewHeight_ = height;
    if (!first && fit().scale == swf::ScaleMode::NoScale) resizePending_ = true;
}

double Stage::stageWidthPixels() const {
    if (fit().scale == swf::ScaleMode::NoScale && viewWidth_ > 0) return viewWidth_;
    return movie_.header.stage.width() / 20.0;
}

double Stage::stageHeightPixels() const {
    if (fit().scale == swf::ScaleMode::NoScale && viewHeight_ > 0) return viewHeight_;
    return movie_.header.stage.height() / 20.0;
}

swf::StageFit Stage::fitOver(swf::StageFit host) const {
    return {chosenScale_.value_or(host.scale), chosenAlign_.value_or(host.align)};
}

void Stage::broadcastResize() {
    resizePending_ = false;
    if (!scripted_ || !stageObject) return;
    auto* listeners = dynamic_cast<ArrayObject*>(vm_.get(stageObject, "_listeners").asObject());
    if (!listeners) return;
    const std::vector<Value> each = listeners->elements;
    for (const Value& listener : each) {
        Value handler = vm_.get(listener, "onResize");
        if (!handler.isObject()) continue;
        std::string error = vm_.callFromHost(handler, listener, {});
        if (!error.empty()) report(error);
    }
    runQueue();
}

void Stage::fieldCreated(swf::FieldInstance& field) {
    if (tearingDown_) return;
    // A field with a variable follows it from the start, and gives a
    // variable that does not exist yet its text.
    if (field.definition() && !field.definition()->variableName.empty()) {
        try {
            objectForField(field)->pullVariable(vm_);
        } catch (const ScriptAbort& abort) {
            report(abort.message);
        } catch (const Thrown&) {
        }
    }
}

void Stage::fieldRemoved(const swf::FieldInstance& field) {
    auto* object = static_cast<TextFieldObject*>(field.scriptObject);
    if (!object) return;
    object->instance = nullptr;
    std::erase(fields_, object);
    std::erase(boundFields_, object);
}

TextFieldObject* Stage::objectForField(swf::FieldInstance& field) {
    if (field.scriptObject) return static_cast<TextFieldObject*>(field.scriptObject);
    auto* object = vm_.heap.make<TextFieldObject>(textFieldProto, *this, &field);
    field.scriptObject = object;
    fields_.push_back(object);
    bindField(object);
    return object;
}

void Stage::bindField(TextFieldObject* field) {
    std::erase(boundFields_, field);
    if (!field->variable().empty()) boundFields_.push_back(field);
}

void Stage::refreshBoundFields() {
    if (!scripted_) return;
    // A getter may run script code: each field's refresh is one run.
    const std::vector<TextFieldObject*> bound = boundFields_;
    for (TextFieldObject* field : bound) {
        if (!field->instance) continue;
        try {
            field->pullVariable(vm_);
        } catch (const ScriptAbort& abort) {
            report(abort.message);
        } catch (const Thrown&) {
        }
    }
}

void Stage::report(const std::string& message) {
    if (messages_.size() < kMaxMessages) messages_.push_back(message);
}

int Stage::displayProperty(String* key) {
    if (propertyIds_.empty())
        for (size_t i = 0; i < std::size(kDisplayProperties); ++i)
            propertyIds_.emplace(vm_.heap.intern(kDisplayProperties[i]), int(i));
    // Display properties ignore case in every version.
    auto found = propertyIds_.find(vm_.heap.folded(key));
    return found == propertyIds_.end() ? -1 : found->second;
}

Object* Stage::registeredClass(uint16_t spriteId) {
    if (spriteId == 0) return nullptr;
    std::string name = exportNameOf(spriteId);
    if (name.empty()) return nullptr;
    Object* table = vm_.get(vm_.global, "__registeredClasses").asObject();
    if (!table) return nullptr;
    // Registered names compare without case, as export names do.
    for (const Property& p : table->properties())
        if (text::toLower(p.name->text()) == name) return p.value.asObject();
    return nullptr;
}

std::string Stage::exportNameOf(uint16_t spriteId) const {
    for (const auto& [name, id] : exports_)
        if (id == spriteId) return name;
    return "";
}

uint16_t Stage::exportedId(const std::string& name) const {
    auto found = exports_.find(text::toLower(name));
    return found == exports_.end() ? 0 : found->second;
}

const swf::Sprite* Stage::exportedSprite(const std::string& name) const {
    auto found = exports_.find(text::toLower(name));
    if (found == exports_.end()) return nullptr;
    return std::get_if<swf::Sprite>(movie_.character(found->second));
}

void Stage::markRoots(Tracer& t) {
    for (ClipObject* clip : execList_) t.mark(clip);
    for (const auto& [clip, by_tag] : created_) t.mark(clip);
    for (const Queued& q : queue_) {
        t.mark(q.clip);
        t.mark(q.method);
        t.mark(q.receiver);
    }
    t.mark(buttonProto);
    for (const auto& [key, id] : propertyIds_) t.mark(key);
    for (const auto* target : {&hovered_, &pressed_})
        if (*target) t.mark((*target)->clip);
    if (drag_) t.mark(drag_->clip);
    t.mark(focus_);
    soundWatch_.mark(t);
    for (TextFieldObject* field : fields_) t.mark(field);
    t.mark(textFieldProto);
    t.mark(stageObject);
    t.mark(openMenu_.owner);
    t.mark(openMenu_.menu);
    for (Object* item : openMenu_.items) t.mark(item);
}

}  // namespace avm1
