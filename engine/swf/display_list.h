// The runtime side of a timeline: a playhead and the objects it has placed,
// ordered by depth. Sprites placed on it carry their own nested instance,
// which advances whenever its parent advances (or, under scripts, when the
// stage steps it). Scripts add objects of their own at depths from
// kScriptDepths up, which going back in the timeline keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "swf/bitmap.h"
#include "swf/movie.h"
#include "swf/script_sound.h"
#include "swf/shape.h"
#include "swf/text_field.h"
#include "swf/types.h"

namespace swf {

class TimelineInstance;
class FieldInstance;

// Depths as the file gives them (1..65535), and from kScriptDepths up those
// scripts choose (a script's depth 0 is kScriptDepths).
using Depth = int32_t;
constexpr Depth kScriptDepths = 16384;

// Told of the sprite instances that come and go, so that scripts can follow
// them, and of each frame a timeline enters as it plays, so that the sound
// layer can start the frame's sounds. Frames that gotoFrame passes over on
// its way are not told: only where it lands.
class TimelineObserver {
public:
    enum class Entry {
        Start,  // a new timeline's first frame
        Step,   // the next frame while playing
        Wrap,   // back to the first frame after the last, while playing
        Jump,   // gotoFrame landed here
    };
    // A sprite instance made by the timeline (place is its PlaceObject) or
    // by a script (place is null), its first frame's tags applied.
    virtual void created(TimelineInstance& /*instance*/, const PlaceObject* /*place*/) {}
    virtual void enteredFrame(const TimelineInstance& /*timeline*/, Entry /*entry*/) {}
    // Called from the timeline's destructor, once its nested sprites are gone.
    virtual void timelineRemoved(const TimelineInstance& /*timeline*/) {}
    // A text field placed by the timeline or made by a script, and one
    // going away.
    virtual void fieldCreated(FieldInstance& /*field*/) {}
    virtual void fieldRemoved(const FieldInstance& /*field*/) {}

protected:
    ~TimelineObserver() = default;
};

// Where a script's bitmap (attachBitmap) lands: Auto snaps it to whole
// pixels when it is drawn a pixel to a pixel, unturned; Always snaps its
// corner whatever its transform; Never leaves it where it falls.
enum class PixelSnapping : uint8_t { Auto, Always, Never };

struct DisplayObject {
    Depth depth = 0;
    uint16_t characterId = 0;
    Matrix matrix;
    ColorTransform colorTransform;
    uint16_t ratio = 0;  // morph position, 0..65535
    std::string name;
    Depth clipDepth = 0;    // nonzero: a mask over the depths above it up to this one
    uint8_t blendMode = 0;  // as stored: see blendModeOf
    std::vector<Filter> filters;
    bool cacheAsBitmap = false;
    bool visible = true;
    // For a button, the state the pointer left it in (drawn by the renderer),
    // and the script layer's object for it once a script named it.
    ButtonState buttonState = ButtonState::Up;
    void* scriptObject = nullptr;
    // The frame whose tags placed this object: going back to a frame keeps
    // the objects placed at or before it, nested state and all.
    uint32_t placedFrame = 0;
    static constexpr uint32_t kPlacedByScript = UINT32_MAX;
    // Set once a script moved, scaled or recoloured the object: the
    // timeline's own moves leave it alone from then on.
    bool transformedByScript = false;
    // Set when characterId is a sprite (unless nesting limits refused it).
    std::unique_ptr<TimelineInstance> sprite;
    // Set for a text field (DefineEditText, or made by a script).
    std::unique_ptr<FieldInstance> field;
    // Set for a script's bitmap (attachBitmap): drawn from its top left
    // corner, a pixel to a pixel.
    std::shared_ptr<ScriptBitmap> bitmap;
    bool bitmapSmoothing = false;
    PixelSnapping pixelSnapping = PixelSnapping::Auto;
};

// A text field on a display list, as scripts change it: what the renderer
// draws for it, and the script layer's object for it.
class FieldInstance {
public:
    // definition: the DefineEditText placed (null for a script's field).
    FieldInstance(TimelineInstance& parent, const EditText* definition, TextField field,
                  TimelineObserver* observer);
    ~FieldInstance();
    FieldInstance(const FieldInstance&) = delete;
    FieldInstance& operator=(const FieldInstance&) = delete;

    const TextField& field() const { return field_; }
    // For changes: the version changes with every call.
    TextField& edit();
    // A number no other state of any field has had: the renderer's cache key.
    uint64_t version() const { return version_; }
    // Whether it still shows its definition as the file gave it.
    bool asDefined() const { return definition_ && !edited_; }
    const EditText* definition() const { return definition_; }
    TimelineInstance& parent() const { return parent_; }
    // The object showing this field in its parent's list.
    DisplayObject* owner() const { return owner_; }
    // The clip this field reveals as its mask (setMask), or null.
    TimelineInstance* maskedClip() const { return maskedClip_; }

    void* scriptObject = nullptr;  // the script layer's object for this field

private:
    friend class TimelineInstance;
    TimelineInstance& parent_;
    const EditText* definition_;
    TextField field_;
    TimelineObserver* observer_;
    uint64_t version_;
    bool edited_ = false;
    DisplayObject* owner_ = nullptr;
    TimelineInstance* maskedClip_ = nullptr;
};

// Objects ordered from the bottom (lowest depth) up.
using DisplayList = std::map<Depth, DisplayObject>;

// What a script drew with the drawing API: a shape in the clip's own space,
// and a number that changes whenever it does.
struct Drawing {
    Shape shape;
    uint64_t serial = 0;
    // The bitmaps its bitmap fills show, by the fills' bitmapId.
    std::vector<std::shared_ptr<ScriptBitmap>> bitmaps;
    // The latest version among them, 0 without any.
    uint64_t bitmapsVersion() const;
};

class TimelineInstance {
public:
    // Starts at frame 0 with that frame's tags applied. movie must outlive the
    // instance; timeline is the movie's root timeline or one of its sprites'.
    // The observer, when given, hears of this timeline and every sprite
    // instance in it, and must outlive them.
    TimelineInstance(const Movie& movie, const Timeline& timeline,
                     TimelineObserver* observer = nullptr);
    ~TimelineInstance();
    TimelineInstance(const TimelineInstance&) = delete;
    TimelineInstance& operator=(const TimelineInstance&) = delete;

    uint32_t currentFrame() const { return current_; }  // 0-based
    uint32_t frameCount() const;                        // at least 1
    const Timeline& timeline() const { return timeline_; }
    // The sprite character this instance plays; 0 for the root.
    uint16_t spriteId() const { return nesting_.spriteId; }
    const DisplayList& displayList() const { return objects_; }
    DisplayList& displayList() { return objects_; }
    TimelineInstance* parent() const { return nesting_.parent; }
    // The object showing this instance in its parent's list (null for the root).
    DisplayObject* owner() const { return owner_; }
    // Where its filters, blend mode and bitmap caching are kept: its owner,
    // or for the root (which no object shows) an object of its own; null
    // for a clip no longer shown.
    DisplayObject* placement() {
        return owner_ ? owner_ : nesting_.parent ? nullptr : &rootPlacement_;
    }
    const DisplayObject* placement() const {
        return owner_ ? owner_ : nesting_.parent ? nullptr : &rootPlacement_;
    }

    // Scripts' view: the observer (given to the root's constructor) hears of
    // every sprite instance of the tree.
    void* scriptObject = nullptr;  // the script layer's object for this clip
    bool playing = true;
    // Made by the drawing API; shared with the clip's duplicates until
    // either draws more (copied then, so that a file duplicating a big
    // drawing many times does not hold as many copies).
    std::shared_ptr<Drawing> drawing;
    // What scripts set on a clip (the root too): a solid fill behind its
    // content's bounds (opaqueBackground), and the rectangle of its own
    // space (twips) it shows, that rectangle's top left at its origin
    // (scrollRect).
    std::optional<Rgba> opaqueBackground;
    std::optional<Rect> scrollRect;
    // The centre of its nine-slice grid (twips, in its own space): the
    // sprite's DefineScalingGrid at first, then as scripts set it.
    std::optional<Rect> scale9Grid;
    // forceSmoothing: bitmaps inside the clip are smoothed whatever their
    // fills say.
    bool forceSmoothing = false;
    // setMask: the clip or text field whose shapes or text reveal this
    // clip, and the clip this one reveals (a mask masks at most one clip;
    // giving it to a second takes it from the first). The renderer draws a
    // mask only as the mask. Either end going away clears the link at both.
    TimelineInstance* scriptMask() const { return scriptMask_; }
    FieldInstance* fieldMask() const { return fieldMask_; }
    bool maskedByScript() const { return scriptMask_ || fieldMask_; }
    TimelineInstance* maskedClip() const { return maskedClip_; }
    void setScriptMask(TimelineInstance& mask);
    void setScriptMask(FieldInstance& mask);
    void clearScriptMask();
    // Scripts' sound transform for this clip's sounds and its children's.
    SoundTransform soundTransform;
    // Set once a script gave a timeline mask layer a mask of its own: it
    // masks nothing from then on, whatever frame its timeline goes back to.
    bool clipLayerDropped = false;
    // Advances this timeline only (nested ones are stepped on their own).
    bool stepFrame(bool loop);
    // A script's new sprite instance at depth (replacing what is there);
    // sprite null makes an empty clip. Returns the object, or null when the
    // nesting limits refuse it.
    DisplayObject* attach(Depth depth, const Sprite* sprite, const std::string& name);
    // A script's new text field at depth (replacing what is there) with
    // the given bounds and the player's default format.
    DisplayObject* attachField(Depth depth, const std::string& name, const Rect& bounds);
    // A script's bitmap at depth (replacing what is there).
    DisplayObject* attachBitmap(Depth depth, std::shared_ptr<ScriptBitmap> bitmap, bool smoothing,
                                PixelSnapping snapping);
    // A copy of the sprite instance at `from` (its placement, not its state).
    DisplayObject* duplicate(Depth from, Depth to, const std::string& name);
    bool remove(Depth depth);
    // Moves the object at `from` to `to`, exchanging with what is there.
    void swap(Depth from, Depth to);

    // Advances nested sprites, then this timeline by one frame. At the last
    // frame it wraps to the first when loop is true and stays otherwise;
    // returns false when this timeline stayed where it was.
    bool nextFrame(bool loop = true);
    // Goes to a 0-based frame (clamped to the last). Going forwards applies
    // the tags in between; going backwards rebuilds the list from frame 0.
    // Nested sprites do not advance.
    void gotoFrame(uint32_t frame);
    // Returns false, and stays, when no frame has that label.
    bool gotoLabel(const std::string& label);

    // Sprites nest at most this deep, and a movie never has more than
    // kMaxSpriteInstances sprite instances alive, so that a movie whose
    // sprites place each other cannot exhaust memory.
    static constexpr int kMaxNesting = 64;
    static constexpr size_t kMaxSpriteInstances = 1 << 16;

private:
    friend class FieldInstance;
    struct Nesting {
        std::shared_ptr<size_t> instances;  // sprite instances alive in this tree
        TimelineInstance* parent = nullptr;
        uint16_t spriteId = 0;
        int level = 0;
        TimelineObserver* observer = nullptr;
    };
    TimelineInstance(const Movie& movie, const Timeline& timeline, Nesting nesting);

    void enterFrame(uint32_t frame);
    void apply(const ControlTag& tag);
    void place(const PlaceObject& place);
    void instantiate(DisplayObject& object, const PlaceObject* place);
    void makeInstance(DisplayObject& object, const Sprite& sprite, const PlaceObject* place);
    void makeField(DisplayObject& object, const EditText* definition, TextField field);
    void rebuild(uint32_t frame);
    void tell(TimelineObserver::Entry entry);
    void adopt(DisplayObject& object);

    const Movie& movie_;
    const Timeline& timeline_;
    Nesting nesting_;
    uint32_t current_ = 0;
    bool replaying_ = false;  // rebuilding: sprites are attached afterwards
    DisplayObject* owner_ = nullptr;
    DisplayObject rootPlacement_;
    DisplayList objects_;
    TimelineInstance* scriptMask_ = nullptr;
    FieldInstance* fieldMask_ = nullptr;
    TimelineInstance* maskedClip_ = nullptr;
};

}  // namespace swf
