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
        bool fillOpen = false;
        double fillStartX = 0, fillStartY = 0;
    } pen;

    // Object
    bool getSpecial(Vm& vm, String* key, Value& out) override;
    bool setSpecial(Vm& vm, String* key, const Value& value) override;
    void specialNames(Vm& vm, std::vector<Value>& out) override;
    ClipControl* clip() override { return instance ? this : nullptr; }
    void trace(Tracer& t) override;

    // ClipControl
    void play() override;
    void stop() override;
    void nextFrame() override;
    void prevFrame() override;
    void gotoFrame(uint32_t frame) override;
    bool gotoLabel(const std::string& label) override;
    void callFrame(Vm& vm, const Value& frame) override;
    Object* parentClip() override;
    Object* rootClip() override;
    std::string path(bool slashes) override;
    void remove() override;
    Object* duplicate(Vm& vm, const std::string& name, int32_t depth) override;
    void startDrag(bool lockCenter, std::optional<DragBounds> bounds) override;
    void stopDrag() override;

    // The child sprite instance with this instance name.
    ClipObject* child(Vm& vm, String* name);
    // The object of the button with this instance name.
    Object* button(Vm& vm, String* name);
    // The child text field with this instance name.
    Object* childField(Vm& vm, String* name);
    // From this clip's space to the stage's, in twips.
    swf::Matrix globalMatrix() const;
    std::string name() const;
};

}  // namespace avm1
