// The scripted stage: the root timeline and every sprite instance on it as
// movie clip objects, and the Flash Player's order of work in a frame.
// Each frame, every clip (newest first) gets its enterFrame event and, when
// playing, steps its timeline; the scripts this queued then run in order
// (init actions before a frame's actions, a parent's frame actions before
// those of the clips it just placed); then the timers that are due.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "avm1/bitmap_data.h"
#include "avm1/clip_object.h"
#include "avm1/context_menu.h"
#include "avm1/sound_object.h"
#include "avm1/text_field_object.h"
#include "avm1/vm.h"
#include "swf/display_list.h"
#include "swf/movie.h"
#include "swf/sound.h"
#include "swf/stage_fit.h"

namespace avm1 {

struct PointerTransition;
class ButtonObject;

class Stage final : public Host, public swf::TimelineObserver {
public:
    struct Options {
        // Off: timelines only, as a movie without scripts plays.
        bool runScripts = true;
        // Every trace() line, from the first frame's scripts on.
        std::function<void(const std::string&)> traceOutput;
        uint64_t maxSteps = 20'000'000;  // actions one script may run at once
        // Also told of the stage's timelines (the movie's sound); must
        // outlive the stage.
        swf::TimelineObserver* timelineObserver = nullptr;
        // Plays a button's sound for a pointer transition.
        std::function<void(uint16_t buttonId, swf::ButtonSoundEvent event)> buttonSound;
        // The movie's sound, for Sound objects (none: they play nothing);
        // must outlive the stage.
        swf::ScriptSounds* sounds = nullptr;
        // Lays text fields out for what scripts read of them (textWidth,
        // maxscroll, autosize) and reads HTML text; must outlive the stage.
        TextEngine* textEngine = nullptr;
        swf::ScreenSize screen;
        // Minutes local time is ahead of universal time then (none: 0).
        std::function<double(double utcMs)> localTimeOffset;
        // Draws clips into bitmaps for BitmapData.draw (none: it draws
        // nothing); must outlive the stage.
        BitmapPainter* painter = nullptr;
    };
    // movie must outlive the stage. Runs the first frame's scripts.
    Stage(const swf::Movie& movie, Options options);
    ~Stage() override;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Vm& vm() { return vm_; }
    const swf::Movie& movie() const { return movie_; }
    swf::TimelineInstance& root() { return *root_; }
    const swf::TimelineInstance& root() const { return *root_; }

    // One frame of the player. The root wraps at its end when loop is true.
    void advance(bool loop);
    // Sends the root to a frame (0-based) and runs that frame's scripts.
    void gotoRoot(uint32_t frame);
    bool rootPlaying() const { return root_->playing; }
    void setRootPlaying(bool playing) { root_->playing = playing; }
    // Whether the movie has any script at all.
    bool scripted() const { return scripted_; }
    // Messages of scripts that were stopped, oldest first (kept bounded).
    const std::vector<std::string>& messages() const { return messages_; }
    // Every trace() line.
    std::function<void(const std::string&)> traceOutput;
    bool runScripts() const { return runScripts_; }

    // Input (stage_input.cpp): the pointer in stage twips, key codes as
    // Key.getCode gives them with the character typed (0 for none). Each
    // runs the scripts it sets off before it returns.
    void mouseMove(double xTwips, double yTwips);
    void mouseDown();
    void mouseUp();
    void mouseLeave();
    void keyDown(uint32_t code, uint32_t character);
    void keyUp(uint32_t code, uint32_t character);
    // The mouse wheel turned by lines (up when positive): Mouse's listeners
    // hear onMouseWheel, and the text field under the pointer scrolls.
    void mouseWheel(int lines);
    // Whether the pointer shows the hand: over a button, or a clip acting as
    // one whose useHandCursor is not false.
    bool handCursor() const { return handCursor_; }
    // Mouse.hide(): no pointer over the movie (it often draws its own).
    bool pointerHidden = false;
    bool isKeyDown(uint32_t code) const { return keysDown_.count(code) > 0; }
    // Caps Lock, Num Lock and Scroll Lock: whether the presses the movie saw
    // left them on (each press that is not a repeat flips one).
    bool isKeyToggled(uint32_t code) const { return keysToggled_.count(code) > 0; }
    uint32_t lastKey() const { return lastKey_; }
    uint32_t lastCharacter() const { return lastCharacter_; }
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }

    // Keyboard focus (focus.cpp): a button, a clip acting as a button or
    // made tabEnabled, or a text field; null for none.
    Object* focus() const { return focus_; }
    // Gives object the focus (null takes it away), telling the old one
    // onKillFocus, the new one onSetFocus and Selection's listeners
    // onSetFocus. The focus rectangle shows when the keyboard moved it.
    // Returns false, changing nothing, when object cannot take the focus.
    bool setFocus(Object* object, bool byKeyboard = false);
    // The yellow rectangle around the focused button or clip, in stage
    // twips, when it shows.
    std::optional<swf::Rect> focusRect();
    // The global _focusrect: whether focused buttons and clips that do not
    // say otherwise show the rectangle.
    bool focusRectGlobal = true;
    // Where an object lies on the stage, in twips; null once it is gone.
    std::optional<swf::Rect> stageBounds(Object* object);
    // Calls object's method and then that of each of its listeners
    // (addListener) with args, running what they set off.
    void tellWithListeners(Object* object, const char* method, std::vector<Value> args);
    // The dotted path of a focusable object ("_level0.form.name").
    std::string focusPath(Object* object);

    // The right-click menu at a stage point (stage_menu.cpp): what the
    // ContextMenu of the object there offers, after its onSelect ran. The
    // items offered stay chosen from until the next offer:
    // selectMenuItem(i) runs the onSelect of customItems[i] of that offer.
    ContextMenuOffer contextMenu(double xTwips, double yTwips);
    void selectMenuItem(size_t index);

    // Dragging (stage_drag.cpp): one clip at a time follows the pointer,
    // from where it was or with its origin under the pointer, within bounds
    // when given; stopping tells it what it was dropped on.
    void startDrag(ClipObject* clip, bool lockCenter, std::optional<DragBounds> bounds);
    void stopDrag();

    // Host
    Object* rootClip() override;
    Object* level(int number) override;
    double milliseconds() override { return timeMs_; }
    double localTimeOffset(double utcMs) override {
        return localTimeOffset_ ? localTimeOffset_(utcMs) : 0;
    }
    void markRoots(Tracer& t) override;
    void stopSounds() override {
        if (sounds_) sounds_->stopAllSounds();
    }

    // TimelineObserver
    void created(swf::TimelineInstance& instance, const swf::PlaceObject* place) override;
    void enteredFrame(const swf::TimelineInstance& timeline, Entry entry) override;
    void timelineRemoved(const swf::TimelineInstance& instance) override;
    void fieldCreated(swf::FieldInstance& field) override;
    void fieldRemoved(const swf::FieldInstance& field) override;

    // For movie clips.
    ClipObject* objectFor(swf::TimelineInstance& instance);
    // The script object of a button placed in parent's list (made when first
    // asked for); null when object is no button.
    ButtonObject* buttonObject(ClipObject* parent, swf::DisplayObject& object);
    Object* buttonProto = nullptr;
    // Queues the scripts of the frame the clip is on now, and those of the
    // clips that came into being on the way.
    void queueEnteredFrame(ClipObject* clip);
    void runQueue();
    void queueEvent(ClipObject* clip, uint32_t event, std::string_view method);
    // The frame's DoAction bytes, run at once (the Call action).
    void callFrame(ClipObject* clip, uint32_t frame);
    void report(const std::string& message);
    // Display property names by their folded key, or -1.
    int displayProperty(String* key);
    // A registered class for a library symbol (Object.registerClass).
    Object* registeredClass(uint16_t spriteId);
    std::string exportNameOf(uint16_t spriteId) const;
    // The character exported under name (any case), or 0.
    uint16_t exportedId(const std::string& name) const;
    swf::ScriptSounds* sounds() const { return sounds_; }
    TextEngine* textEngine() const { return textEngine_; }
    BitmapPainter* painter() const { return painter_; }
    swf::ScreenSize screen() const { return screen_; }
    // The script object of a text field (made on first use).
    TextFieldObject* objectForField(swf::FieldInstance& field);
    // Follows a field's variable from now on (or no more, when it has none).
    void bindField(TextFieldObject* field);
    Object* textFieldProto = nullptr;

    // The Stage object's state. The view is the size the movie is drawn at,
    // in pixels, and the fit its host asks for; in NoScale mode a change of
    // its size tells Stage's listeners (onResize) as the next frame starts.
    void setView(int width, int height, swf::StageFit hostFit);
    double stageWidthPixels() const;
    double stageHeightPixels() const;
    // A scale mode or alignment a script chose overrides the host's, from
    // then on: the fit frames are drawn with over a host's.
    swf::StageFit fitOver(swf::StageFit host) const;
    // The fit as scripts see it, over the host's last view.
    swf::StageFit fit() const { return fitOver(hostFit_); }
    void chooseScaleMode(swf::ScaleMode mode) { chosenScale_ = mode; }
    void chooseAlign(swf::StageAlign align) { chosenAlign_ = align; }
    bool showMenu = true;
    Object* stageObject = nullptr;
    SoundWatch& soundWatch() { return soundWatch_; }
    const swf::Sprite* exportedSprite(const std::string& name) const;

private:
    // What the pointer can be over: a clip acting as a button, or a button
    // (at buttonDepth in clip's list).
    struct PointerTarget {
        ClipObject* clip = nullptr;
        swf::Depth buttonDepth = -1;
        bool operator==(const PointerTarget&) const = default;
    };
    swf::DisplayObject* buttonObject(const PointerTarget& target);
    bool targetAlive(const PointerTarget& target);
    bool actsAsButton(ClipObject* clip);
    // Whether the pointer (x, y in the clip's own space) is over a clip
    // acting as a button: over its hitArea clip when it names one (shown or
    // not), otherwise over its own content.
    bool pointerOver(ClipObject* clip, double x, double y);
    bool tracksAsMenu(const PointerTarget& target);
    // Whether a property is the boolean false (enabled, useHandCursor: any
    // other value leaves them on).
    bool isFalse(Object* object, const char* name);
    std::optional<PointerTarget> pick(swf::TimelineInstance& instance, double x, double y,
                                      int depth);
    void send(const PointerTarget& target, const PointerTransition& transition);
    void updatePointer();  // followPointer, then updateCursor
    void followPointer();
    void updateCursor();
    void broadcast(const char* objectName, const char* method);
    void followDrag();
    // The innermost clip under the pointer other than the one dragged (and
    // what it holds), as a slash path; "" over none.
    std::string dropTargetPath();
    ClipObject* clipUnder(swf::TimelineInstance& instance, double x, double y, int depth);

    // The topmost clip, button or mouse-taking text field under a point in
    // instance's space; null over nothing.
    Object* menuTargetUnder(swf::TimelineInstance& instance, double x, double y, int depth);
    void readMenuAt(double x, double y, ContextMenuOffer& offer);
    struct OpenMenu {
        Object* owner = nullptr;  // the object whose menu it is
        Object* menu = nullptr;
        std::vector<Object*> items;  // those offered, in order
    };
    OpenMenu openMenu_;

    // Tab and Shift+Tab: the next or previous object in tab order.
    void moveFocus(bool backwards);
    // The topmost field under a stage point that takes clicks (input or
    // selectable).
    TextFieldObject* fieldUnder(swf::TimelineInstance& instance, double x, double y, int depth);
    // A press over a field focuses it and places its caret; elsewhere the
    // focus goes.
    void clickFocus();
    std::vector<Object*> tabOrder();
    struct Tabbable {
        Object* object;
        double tabIndex;  // NaN when not set
    };
    void collectTabbable(ClipObject* clip, std::vector<Tabbable>& out, int depth);
    bool focusAlive(Object* object);
    // Enter or Space on a focused button or clip: its press, then release.
    bool pressFocused(bool down);

    struct Drag {
        ClipObject* clip = nullptr;
        // The pointer minus the clip's position at the start, in its
        // parent's twips (zero with the centre locked).
        double offsetX = 0, offsetY = 0;
        std::optional<DragBounds> bounds;
    };
    void everyClip(uint32_t clipEvent, const char* method);

    struct Queued {
        ClipObject* clip;
        std::span<const uint8_t> code;  // or, when empty, a method to call
        String* method = nullptr;
        Object* receiver = nullptr;  // whose method it is, when not clip's
    };
    void flushCreated();
    void queueFrame(ClipObject* clip);

    const swf::Movie& movie_;
    Vm vm_;
    bool scripted_ = false;
    bool runScripts_ = true;
    bool tearingDown_ = false;
    swf::TimelineObserver* timelineObserver_ = nullptr;
    std::function<void(uint16_t, swf::ButtonSoundEvent)> buttonSound_;
    swf::ScriptSounds* sounds_ = nullptr;
    TextEngine* textEngine_ = nullptr;
    BitmapPainter* painter_ = nullptr;
    swf::ScreenSize screen_;
    std::function<double(double utcMs)> localTimeOffset_;
    int viewWidth_ = 0, viewHeight_ = 0;
    swf::StageFit hostFit_;
    std::optional<swf::ScaleMode> chosenScale_;
    std::optional<swf::StageAlign> chosenAlign_;
    bool resizePending_ = false;  // told at the next frame
    void broadcastResize();
    std::vector<TextFieldObject*> fields_;       // every field's object, oldest first
    std::vector<TextFieldObject*> boundFields_;  // those with a variable
    // Bound fields show their variables' values as a frame ends.
    void refreshBoundFields();
    SoundWatch soundWatch_;
    std::unique_ptr<swf::TimelineInstance> root_;
    std::deque<Queued> queue_;
    std::vector<ClipObject*> execList_;                  // oldest first
    std::vector<std::pair<ClipObject*, bool>> created_;  // made during a step; placed by tag?
    std::set<uint16_t> initializedSprites_;
    std::vector<std::string> messages_;
    std::unordered_map<String*, int> propertyIds_;
    std::unordered_map<std::string, uint16_t> exports_;  // lower-cased export name to id
    double timeMs_ = 0;
    double mouseX_ = 0, mouseY_ = 0;
    bool pointerInside_ = false;
    bool mousePressed_ = false;
    std::optional<PointerTarget> hovered_;
    std::optional<PointerTarget> pressed_;  // what the press went to, until released
    bool pressedOver_ = false;              // the pointer is over pressed_
    bool handCursor_ = false;
    std::optional<Drag> drag_;
    std::set<uint32_t> keysDown_;
    std::set<uint32_t> keysToggled_;
    uint32_t lastKey_ = 0;
    uint32_t lastCharacter_ = 0;
    Object* focus_ = nullptr;
    bool focusRectShown_ = false;
    bool focusPressed_ = false;   // Enter or Space went down on it
    bool selectingText_ = false;  // the pointer pressed in the focused field
};

// Installs MovieClip, Key, Mouse, Stage and Color on a stage's VM.
void installStageBuiltins(Stage& stage);

}  // namespace avm1
