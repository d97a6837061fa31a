// A movie clip as scripts see it: the script object of one sprite instance
// of the stage's display tree. Its display properties (_x, _alpha, ...) and
// its children by instance name are members; timeline actions reach it
// through ClipControl.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "avm1/object.h"
#include "swf/display_list.h"

namespace avm1 {

class Stage;

class ClipObject final : public Object, public ClipControl {
public:
    ClipObject(Object* proto, Stage& stage, swf::TimelineInstance* instance);

    // Null once the instance left the display list.
    swf::TimelineInstance* instance;
    Stage& stage;
    // The event handlers its PlaceObject gave it (the movie owns them).
    const std::vector<swf::ClipAction>* handlers = nullptr;
    bool loaded = false;  // the load event was sent
    // Where the pointer let it go last time it was dragged: the slash path of
    // the clip under it then (_droptarget).
    std::string dropTarget;
    // Whether it shows the focus rectangle when focused (_focusrect); unset,
    // the global setting decides.
    std::optional<bool> focusRect;

    // The drawing API's pen.
    struct Pen {
        double x = 0, y = 0;
        std::optional<swf::FillStyle> fill;
        std::optional<swf::LineStyle> line;
        bool fill_open = false;
        double fill_start_x = 0, fill_start_y = 0;
    } pen;

    // Object
    bool get_special(Vm& vm, String* key, Value& out) override;
    bool set_special(Vm& vm, String* key, const Value& value) override;
    void special_names(Vm& vm, std::vector<Value>& out) override;
    ClipControl* clip() override { return instance ? this : nullptr; }
    void trace(Tracer& t) override;

    // ClipControl
    void play() override;
    void stop() override;
    void next_frame() override;
    void prev_frame() override;
    void goto_frame(uint32_t frame) override;
    bool goto_label(const std::string& label) override;
    void call_frame(Vm& vm, const Value& frame) override;
    Object* parent_clip() override;
    Object* root_clip() override;
    std::string path(bool slashes) override;
    void remove() override;
    Object* duplicate(Vm& vm, const std::string& name, int32_t depth) override;
    void start_drag(bool lock_center, std::optional<DragBounds> bounds) override;
    void stop_drag() override;

    // The child sprite instance with this instance name.
    ClipObject* child(Vm& vm, String* name);
    // The object of the button with this instance name.
    Object* button(Vm& vm, String* name);
    // The child text field with this instance name.
    Object* childField(Vm& vm, String* name);
    // From this clip's space to the stage's, in twips.
    swf::Matrix global_matrix() const;
    std::string name() const;
};

}  // namespace avm1
