// A button as scripts see it (a named button instance: myButton._x,
// myButton.onRelease = ...): the script object of one button on a clip's
// display list. It lives as long as the button stays placed; afterwards it
// answers nothing of its own.
#pragma once

#include "avm1/object.h"
#include "swf/display_list.h"

namespace avm1 {

class ClipObject;
class Stage;

class ButtonObject final : public Object {
public:
    ButtonObject(Object* proto, Stage& stage, ClipObject* parent, swf::Depth depth);

    Stage& stage;
    ClipObject* parent;  // the clip whose display list holds the button
    swf::Depth depth;    // where it was last found

    // The button as placed; null once it left the display list.
    swf::DisplayObject* placed();
    // From the button's space to the stage's, in twips.
    swf::Matrix globalMatrix();

    // Object
    bool getSpecial(Vm& vm, String* key, Value& out) override;
    bool setSpecial(Vm& vm, String* key, const Value& value) override;
    void trace(Tracer& t) override;
};

}  // namespace avm1
