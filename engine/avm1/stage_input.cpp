// The mouse and the keyboard on the stage: which button or clip the pointer
// is over, the button states and events that follow from it as the Flash
// Player has them for push buttons, and the mouse and key events every clip
// and listener hears.
#include <algorithm>
#include <optional>

#include "avm1/button_object.h"
#include "avm1/hit_test.h"
#include "avm1/stage.h"

namespace avm1 {

// What one pointer transition does to a push button or a clip acting as one.
struct PointerTransition {
    // A button's actions are chosen by condition. Clips acting as buttons are sent clipEvent and
    // method instead, and method also names the handler on a button's script object.
    uint16_t condition;
    uint32_t clipEvent;
    const char* method;
    swf::ButtonState state;  // the state the button shows afterwards
    // The button's sound for it, if it has one.
    std::optional<swf::ButtonSoundEvent> sound = std::nullopt;
};

namespace {

// The condition bits of DefineButton2's actions (the first byte high).
namespace button_condition {
// Each transition has a bit of its own, so one action can answer several: conditions of 0x0500
// match both kIdleToOverUp and kOverUpToOverDown.
constexpr uint16_t kIdleToOverUp = 0x0100;
constexpr uint16_t kOverUpToIdle = 0x0200;
constexpr uint16_t kOverUpToOverDown = 0x0400;
constexpr uint16_t kOverDownToOverUp = 0x0800;
constexpr uint16_t kOverDownToOutDown = 0x1000;
constexpr uint16_t kOutDownToOverDown = 0x2000;
constexpr uint16_t kOutDownToIdle = 0x4000;
constexpr uint16_t kIdleToOverDown = 0x8000;
constexpr uint16_t kOverDownToIdle = 0x0001;
// The key sits in bits 1 to 7, above the kOverDownToIdle bit, so it has to be shifted right by one
// before it is compared: 0x001A holds key 13.
constexpr uint16_t kKeyPressMask = 0x00FE;
}  // namespace button_condition

constexpr uint32_t kTabKey = 9, kEnterKey = 13, kShiftKey = 16, kSpaceKey = 32;

constexpr PointerTransition kRollOver{button_condition::kIdleToOverUp, swf::clip_event::kRollOver,
                                      "onRollOver", swf::ButtonState::Over,
                                      swf::ButtonSoundEvent::RollOver};
constexpr PointerTransition kRollOut{button_condition::kOverUpToIdle, swf::clip_event::kRollOut,
                                     "onRollOut", swf::ButtonState::Up,
                                     swf::ButtonSoundEvent::RollOut};
constexpr PointerTransition kPress{button_condition::kOverUpToOverDown, swf::clip_event::kPress,
                                   "onPress", swf::ButtonState::Down, swf::ButtonSoundEvent::Press};
constexpr PointerTransition kRelease{button_condition::kOverDownToOverUp, swf::clip_event::kRelease,
                                     "onRelease", swf::ButtonState::Over,
                                     swf::ButtonSoundEvent::Release};
// Dragged off while pressed, a push button shows its over state.
constexpr PointerTransition kDragOut{button_condition::kOverDownToOutDown,
                                     swf::clip_event::kDragOut, "onDragOut",
                                     swf::ButtonState::Over};
// The drag transitions name no sound, so theirs stays nullopt and send plays nothing for them.
constexpr PointerTransition kDragOver{button_condition::kOutDownToOverDown,
                                      swf::clip_event::kDragOver, "onDragOver",
                                      swf::ButtonState::Down};
// Menu items (trackAsMenu) do not keep the press: the pointer leaving one
// lets it go, and one it comes to with the button down takes the press.
constexpr PointerTransition kMenuDragOut{button_condition::kOverDownToIdle,
                                         swf::clip_event::kDragOut, "onDragOut",
                                         swf::ButtonState::Up};
constexpr PointerTransition kMenuDragOver{button_condition::kIdleToOverDown,
                                          swf::clip_event::kDragOver, "onDragOver",
                                          swf::ButtonState::Down};
constexpr PointerTransition kReleaseOutside{button_condition::kOutDownToIdle,
                                            swf::clip_event::kReleaseOutside, "onReleaseOutside",
                                            swf::ButtonState::Up};

// A handler for even one of these makes a clip take the pointer as a button does. kButtonMethods
// lists the same seven events by method name, and actsAsButton relies on both, so the two lists
// have to stay in step.
constexpr uint32_t kButtonClipEvents = swf::clip_event::kPress | swf::clip_event::kRelease |
                                       swf::clip_event::kReleaseOutside |
                                       swf::clip_event::kRollOver | swf::clip_event::kRollOut |
                                       swf::clip_event::kDragOver | swf::clip_event::kDragOut;

constexpr const char* kButtonMethods[] = {"onPress",    "onRelease", "onReleaseOutside",
                                          "onRollOver", "onRollOut", "onDragOver",
                                          "onDragOut"};

// The key code a DefineButton2 key condition names for a key: printable
// characters by their code, the other keys by a small table of their own.
uint32_t buttonKeyOf(uint32_t code, uint32_t character) {
    // The character goes first because the two number ranges overlap: character 37 is a percent
    // sign and gives 37, while code 37 with no printable character is the left arrow and gives 1.
    // Enter and backspace lie below 32 and so reach the table. A result of 0 means that no key
    // condition can match.
    if (character >= 32 && character <= 126) return character;
    switch (code) {
        case 37:
            return 1;  // left
        case 39:
            return 2;  // right
        case 36:
            return 3;  // home
        case 35:
            return 4;  // end
        case 45:
            return 5;  // insert
        case 46:
            return 6;  // delete
        case 8:
            return 8;  // backspace
        case 13:
            return 13;  // enter
        case 38:
            return 14;  // up
        case 40:
            return 15;  // down
        case 33:
            return 16;  // page up
        case 34:
            return 17;  // page down
        case 9:
            return 18;  // tab
        case 27:
            return 19;  // escape
        default:
            return 0;
    }
}

// Undoes the matrix by its determinant. An object scaled to nothing has det 0 and no inverse, so
// nullopt comes back and the callers count it as missed. With a = d = 2, b = c = 0 and tx = 100,
// an x of 300 gives dx 200, det 4 and a local x of 2 * 200 / 4 = 100.
std::optional<std::pair<double, double>> toLocal(const swf::Matrix& m, double x, double y) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) return std::nullopt;
    const double dx = x - m.tx, dy = y - m.ty;
    return std::pair{(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det};
}

}  // namespace

// A target names a button by the clip holding it and its depth there, and the object is looked up
// afresh on every call, so a stored target holds no pointer into the display list. The result is
// null when the depth is empty or now holds something other than a button, and for a negative
// depth, which stands for the clip itself.
swf::DisplayObject* Stage::buttonObject(const PointerTarget& target) {
    if (!target.clip || !target.clip->instance || target.buttonDepth < 0) return nullptr;
    auto& list = target.clip->instance->displayList();
    auto found = list.find(target.buttonDepth);
    if (found == list.end()) return nullptr;
    const swf::Character* c = movie_.character(found->second.characterId);
    return c && std::holds_alternative<swf::Button>(*c) ? &found->second : nullptr;
}

// Only the boolean false counts. A property that is undefined, null or the number 0 leaves the
// feature switched on.
bool Stage::isFalse(Object* object, const char* name) {
    const Value v = vm_.get(object, name);
    return v.isBoolean() && !v.asBoolean();
}

bool Stage::actsAsButton(ClipObject* clip) {
    if (!clip->instance || !scripted_) return false;
    // This comes before the handlers are looked at, so a disabled clip does not act as a button
    // whatever it defines. pick then searches inside it as in a plain clip.
    if (isFalse(clip, "enabled")) return false;
    if (clip->handlers)
        for (const swf::ClipAction& handler : *clip->handlers)
            if (handler.events & kButtonClipEvents) return true;
    // The methods are read anew each time, so a handler that a script adds or deletes counts from
    // the next pick.
    for (const char* method : kButtonMethods)
        if (vm_.get(clip, method).isObject()) return true;
    return false;
}

// x and y are in the clip's own space and serve for its own shape. A hitArea may lie elsewhere on
// the stage, so it is tested from the stage position of the mouse through its global matrix. One
// that is not a clip, or whose instance is gone, is ignored.
bool Stage::pointerOver(ClipObject* clip, double x, double y) {
    auto* area = dynamic_cast<ClipObject*>(vm_.get(clip, "hitArea").asObject());
    if (!area || !area->instance) return instanceContains(movie_, *clip->instance, x, y);
    const auto local = toLocal(area->globalMatrix(), mouseX_, mouseY_);
    return local && instanceContains(movie_, *area->instance, local->first, local->second);
}

// Goes down the display list from the highest depth, taking the point into the space of each
// object it enters. The target found has depth -1 for a clip acting as a button, or the depth of a
// button within the clip that holds it.
std::optional<Stage::PointerTarget> Stage::pick(swf::TimelineInstance& instance, double x, double y,
                                                int depth) {
    if (depth > swf::TimelineInstance::kMaxNesting) return std::nullopt;
    auto& list = instance.displayList();
    // The topmost object that answers the mouse takes it; shapes over a
    // button do not hide it from the pointer.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        swf::DisplayObject& object = it->second;
        if (!object.visible || object.clipDepth != 0) continue;
        auto local = toLocal(object.matrix, x, y);
        if (!local) continue;
        if (object.sprite) {
            ClipObject* clip = objectFor(*object.sprite);
            // A clip acting as a button answers for all it contains: buttons inside it are not
            // searched, whether it is hit or missed. After a miss the search goes on with the
            // objects below.
            if (actsAsButton(clip)) {
                if (pointerOver(clip, local->first, local->second)) return PointerTarget{clip, -1};
                continue;
            }
            if (auto found = pick(*object.sprite, local->first, local->second, depth + 1))
                return found;
            continue;
        }
        const swf::Character* c = movie_.character(object.characterId);
        if (!c || !std::holds_alternative<swf::Button>(*c)) continue;
        // A script may have turned the button off.
        if (object.scriptObject && isFalse(static_cast<Object*>(object.scriptObject), "enabled"))
            continue;
        if (characterContains(movie_, object.characterId, local->first, local->second))
            return PointerTarget{objectFor(instance), it->first};
    }
    return std::nullopt;
}

bool Stage::tracksAsMenu(const PointerTarget& target) {
    // Once a button has a script object, that object's trackAsMenu decides alone, and the flag in
    // the definition counts only for buttons without one. std::get cannot throw here, as
    // buttonObject has checked that the character is a button.
    if (swf::DisplayObject* button = buttonObject(target)) {
        if (button->scriptObject)
            return vm_.toBoolean(
                vm_.get(static_cast<Object*>(button->scriptObject), "trackAsMenu"));
        return std::get<swf::Button>(*movie_.character(button->characterId)).trackAsMenu;
    }
    return target.clip && vm_.toBoolean(vm_.get(target.clip, "trackAsMenu"));
}

// hovered_ and pressed_ outlive the scripts that run between events, and these may remove a clip
// or change what lies at a depth. Stored targets are therefore checked here before they are relied
// on.
bool Stage::targetAlive(const PointerTarget& target) {
    if (!target.clip || !target.clip->instance) return false;
    return target.buttonDepth < 0 ? true : buttonObject(target) != nullptr;
}

void Stage::send(const PointerTarget& target, const PointerTransition& transition) {
    if (swf::DisplayObject* button = buttonObject(target)) {
        // The state and the sound come before the test of scripted_, so buttons still change their
        // look and are heard when scripts do not run.
        button->buttonState = transition.state;
        if (transition.sound && buttonSound_) buttonSound_(button->characterId, *transition.sound);
        const auto& b = std::get<swf::Button>(*movie_.character(button->characterId));
        if (!scripted_) return;
        // Every action whose conditions share a bit with the transition is queued, not just the
        // first. Nothing runs here: the caller has to call runQueue afterwards.
        for (const swf::ButtonAction& action : b.actions)
            if (action.conditions & transition.condition)
                queue_.push_back({target.clip, action.actions});
        // Handlers a script gave the button's object.
        if (button->scriptObject)
            queue_.push_back({target.clip,
                              {},
                              vm_.heap.intern(transition.method),
                              static_cast<Object*>(button->scriptObject)});
    } else if (target.clip && target.clip->instance) {
        queueEvent(target.clip, transition.clipEvent, transition.method);
    }
}

// Listeners are called at once, not queued. The mouse and key methods run the queue just before
// they broadcast, so the clips' own handlers come ahead of the listeners.
void Stage::broadcast(const char* objectName, const char* method) {
    if (!scripted_) return;
    Object* broadcaster = vm_.get(vm_.global, objectName).asObject();
    if (!broadcaster) return;
    auto* listeners = dynamic_cast<ArrayObject*>(vm_.get(broadcaster, "_listeners").asObject());
    if (!listeners) return;
    // A listener may remove itself or others while the event goes round.
    const std::vector<Value> snapshot = listeners->elements;
    for (const Value& listener : snapshot) {
        Value fn = vm_.get(listener, method);
        if (!fn.isObject()) continue;
        // An error in one listener is reported and the round goes on with the next.
        std::string error = vm_.callFromHost(fn, listener, {});
        if (!error.empty()) report(error);
        flushCreated();
    }
}

void Stage::everyClip(uint32_t clipEvent, const char* method) {
    if (!scripted_) return;
    const std::vector<ClipObject*> clips = execList_;
    // Clips whose instance is gone are passed over. The key events come with a null method, which
    // is handed on as an empty name.
    for (ClipObject* clip : clips)
        if (clip->instance) queueEvent(clip, clipEvent, method ? method : "");
}

void Stage::updatePointer() {
    followPointer();
    updateCursor();
}

void Stage::followPointer() {
    if (!pointerInside_) {
        // A pressed target gets no roll out when the pointer leaves the stage. It keeps the press
        // but no longer counts as under the pointer, so a release out there is a kReleaseOutside
        // and coming back over it sends kDragOver.
        if (hovered_ && !pressed_) send(*hovered_, kRollOut);
        hovered_.reset();
        if (pressed_) pressedOver_ = false;
        return;
    }
    std::optional<PointerTarget> now = pick(*root_, mouseX_, mouseY_, 0);
    if (pressed_) {
        // While pressed, only the pressed one hears of the pointer.
        if (!targetAlive(*pressed_)) {
            pressed_.reset();
        } else {
            const bool over = now && *now == *pressed_;
            // A menu item the pointer leaves gives up the press, and control then falls through
            // instead of returning, so another menu item already under the pointer can take the
            // press in the same move.
            if (!over && tracksAsMenu(*pressed_)) {
                send(*pressed_, kMenuDragOut);
                pressed_.reset();
                hovered_.reset();
                pressedOver_ = false;
            } else {
                // Only a change is sent: moving about inside the pressed button, or outside it,
                // queues nothing.
                if (over != pressedOver_) send(*pressed_, over ? kDragOver : kDragOut);
                pressedOver_ = over;
                return;
            }
        }
    }
    // A target that has gone is dropped silently, so the roll out below is not sent to something
    // no longer there.
    if (hovered_ && !targetAlive(*hovered_)) hovered_.reset();
    if (mousePressed_) {
        // Pressed over nothing, the pointer rolls over nothing until
        // released, but a menu item it comes to takes the press.
        if (now && now != hovered_ && tracksAsMenu(*now)) {
            hovered_ = pressed_ = now;
            pressedOver_ = true;
            send(*now, kMenuDragOver);
        }
        return;
    }
    // The button is up from here on. The old target's roll out is queued ahead of the new one's
    // roll over, and a pointer still on the same target sends neither.
    if (now == hovered_) return;
    if (hovered_) send(*hovered_, kRollOut);
    hovered_ = now;
    if (hovered_) send(*hovered_, kRollOver);
}

void Stage::mouseMove(double x, double y) {
    // Coming back onto the stage counts as a move even at the old position.
    const bool moved = !pointerInside_ || x != mouseX_ || y != mouseY_;
    mouseX_ = x;
    mouseY_ = y;
    pointerInside_ = true;
    if (moved) {
        // The dragged clip is moved first, so the mouse move handlers already find it at its new
        // place with its drop target up to date.
        followDrag();
        if (selectingText_)
            if (auto* field = dynamic_cast<TextFieldObject*>(focus_)) field->pointerAt(x, y, true);
        everyClip(swf::clip_event::kMouseMove, "onMouseMove");
        runQueue();
        broadcast("Mouse", "onMouseMove");
    }
    // This is done even when the pointer has not moved, since what lies under it may have changed.
    updatePointer();
    runQueue();
}

void Stage::mouseLeave() {
    pointerInside_ = false;
    updatePointer();
    runQueue();
}

void Stage::mouseDown() {
    // A second press without a release between is ignored, so each press is paired with one
    // release.
    if (mousePressed_) return;
    mousePressed_ = true;
    everyClip(swf::clip_event::kMouseDown, "onMouseDown");
    runQueue();
    broadcast("Mouse", "onMouseDown");
    // The handlers just run may have moved or removed clips, so the target is worked out again
    // before it is pressed. As mousePressed_ is already set, this sends no roll over; only a menu
    // item can newly take the pointer.
    updatePointer();
    if (hovered_ && targetAlive(*hovered_)) {
        pressed_ = hovered_;
        pressedOver_ = true;
        send(*pressed_, kPress);
    }
    runQueue();
    clickFocus();
    updateCursor();
}

void Stage::mouseUp() {
    if (!mousePressed_) return;
    mousePressed_ = false;
    selectingText_ = false;
    everyClip(swf::clip_event::kMouseUp, "onMouseUp");
    runQueue();
    broadcast("Mouse", "onMouseUp");
    if (pressed_) {
        // The target is copied and pressed_ cleared before the release is sent, so the
        // updatePointer below works as with no button held.
        PointerTarget released = *pressed_;
        const bool over = pressedOver_;
        pressed_.reset();
        if (targetAlive(released)) send(released, over ? kRelease : kReleaseOutside);
        // Released elsewhere, the pointer may now be over something else.
        hovered_ = over ? std::optional(released) : std::nullopt;
    }
    runQueue();
    // With hovered_ set to the released target, a pointer still on it gets no second roll over,
    // and one that has left it sends a roll out. After a release outside hovered_ is empty, so
    // whatever is under the pointer is rolled over anew.
    updatePointer();
    runQueue();
}

void Stage::keyDown(uint32_t code, uint32_t character) {
    constexpr uint32_t kCapsLock = 20, kNumLock = 144, kScrollLock = 145;
    // A lock key flips its toggle: erase returns 0 if the code was not in the set, and it is then
    // inserted; otherwise erasing it was the flip. This has to come before keysDown_ takes the
    // code, so that a held key repeating does not flip it again.
    if ((code == kCapsLock || code == kNumLock || code == kScrollLock) && !isKeyDown(code) &&
        !keysToggled_.erase(code))
        keysToggled_.insert(code);
    keysDown_.insert(code);
    lastKey_ = code;
    lastCharacter_ = character;
    everyClip(swf::clip_event::kKeyDown, nullptr);
    runQueue();
    broadcast("Key", "onKeyDown");
    if (code == kTabKey) {
        moveFocus(/*backwards=*/isKeyDown(kShiftKey));
    } else if (code == kEnterKey || code == kSpaceKey) {
        pressFocused(true);
    }
    if (auto* field = dynamic_cast<TextFieldObject*>(focus_))
        field->typed(code, character, isKeyDown(kShiftKey));
    // Handlers for this key, of buttons and of clips.
    const uint32_t key = buttonKeyOf(code, character);
    // Keys that no condition can name stop here, after the events, the focus and the text field
    // have had them.
    if (key == 0 || !scripted_) return;
    const std::vector<ClipObject*> clips = execList_;
    for (ClipObject* clip : clips) {
        if (!clip->instance) continue;
        // Clip handlers hold the key number plainly in keyCode, whereas a button's action has it
        // packed into its conditions.
        if (clip->handlers)
            for (const swf::ClipAction& handler : *clip->handlers)
                if ((handler.events & swf::clip_event::kKeyPress) && handler.keyCode == key)
                    queue_.push_back({clip, handler.actions});
        // Only buttons placed directly in this clip are looked at, and hidden ones are skipped.
        for (const auto& [depth, object] : clip->instance->displayList()) {
            const swf::Character* c = movie_.character(object.characterId);
            const auto* button = c ? std::get_if<swf::Button>(c) : nullptr;
            if (!button || !object.visible) continue;
            // The mask drops the transition bits and the shift brings the key down to its own
            // number: conditions of 0x0140 give 0x40, and that is key 32, the space bar.
            for (const swf::ButtonAction& action : button->actions)
                if (((action.conditions & button_condition::kKeyPressMask) >> 1) == key)
                    queue_.push_back({clip, action.actions});
        }
    }
    runQueue();
}

void Stage::keyUp(uint32_t code, uint32_t character) {
    keysDown_.erase(code);
    lastKey_ = code;
    lastCharacter_ = character;
    everyClip(swf::clip_event::kKeyUp, nullptr);
    runQueue();
    broadcast("Key", "onKeyUp");
    // Ends the press that keyDown began on the focused button, after clips and listeners have
    // heard the key.
    if (code == kEnterKey || code == kSpaceKey) pressFocused(false);
    runQueue();
}

void Stage::mouseWheel(int lines) {
    if (lines == 0 || !pointerInside_) return;
    if (scripted_) {
        // The script is told the innermost clip under the pointer, whether or not it acts as a
        // button, or undefined if there is none.
        ClipObject* under = clipUnder(*root_, mouseX_, mouseY_, 0);
        if (Object* mouse = vm_.get(vm_.global, "Mouse").asObject())
            tellWithListeners(mouse, "onMouseWheel",
                              {double(lines), under ? Value(under) : Value()});
    }
    TextFieldObject* field = fieldUnder(*root_, mouseX_, mouseY_, 0);
    // The field takes the opposite sign from the listeners: a turn of 3 reaches them as 3 and the
    // field as -3. The field is looked up after the listeners have been told, so it reflects any
    // change they made.
    if (field && !isFalse(field, "mouseWheelEnabled")) field->scrollLines(-lines);
    runQueue();
}

void Stage::updateCursor() {
    // While something is pressed it alone decides the cursor, and dragging off it takes the hand
    // away even if another button lies below.
    std::optional<PointerTarget> target = pressed_ ? pressed_ : hovered_;
    handCursor_ = false;
    if (!target || !targetAlive(*target) || (pressed_ && !pressedOver_)) return;
    Object* object = target->clip;
    if (target->buttonDepth >= 0) {
        swf::DisplayObject* button = buttonObject(*target);
        // A button without a script object cannot have useHandCursor set to false, so the null
        // left here means the hand is shown.
        object = button ? static_cast<Object*>(button->scriptObject) : nullptr;
    }
    handCursor_ = !object || !isFalse(object, "useHandCursor");
}

// Lets enter and space work the focused button or clip as the mouse would, through the same send.
// Nothing happens unless the focus rectangle is shown, and false tells the caller that the key was
// not taken.
bool Stage::pressFocused(bool down) {
    if (!focus_ || !focusAlive(focus_) || !focusRectShown_) return false;
    PointerTarget target;
    if (auto* button = dynamic_cast<ButtonObject*>(focus_)) {
        // A button object can outlive its place on the stage, and without one there is no depth to
        // aim at.
        if (!button->placed()) return false;
        target = {button->parent, button->depth};
    } else if (auto* clip = dynamic_cast<ClipObject*>(focus_)) {
        target = {clip, -1};
    } else {
        return false;
    }
    if (down) {
        if (focusPressed_) return true;  // held: the key repeats
        focusPressed_ = true;
        send(target, kPress);
    } else {
        // A key that went down before this target could take it brings no release: only a press
        // recorded in focusPressed_ is let go.
        if (!focusPressed_) return false;
        focusPressed_ = false;
        send(target, kRelease);
        // The pointer may be elsewhere: the button shows its up state
        // unless the pointer is over it.
        if (swf::DisplayObject* b = buttonObject(target))
            if (!(hovered_ && *hovered_ == target)) b->buttonState = swf::ButtonState::Up;
    }
    runQueue();
    return true;
}

}  // namespace avm1
