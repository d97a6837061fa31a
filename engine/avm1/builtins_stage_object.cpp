// The Stage object: the movie's size as the Flash Player gives it (the
// view's in "noScale" mode), the scale mode and alignment (the host's until
// a script chooses its own), and onResize for its listeners when the view
// changes size unscaled.
#include "avm1/builtins.h"
#include "avm1/stage.h"
#include "swf/stage_fit.h"

namespace avm1 {

namespace {

Stage& stageOf(Vm& vm) {
    return *static_cast<Stage*>(vm.host);
}

Value width(Vm& vm, const Value&, Args) {
    return stageOf(vm).stageWidthPixels();
}

Value height(Vm& vm, const Value&, Args) {
    return stageOf(vm).stageHeightPixels();
}

Value scaleMode(Vm& vm, const Value&, Args) {
    return vm.str(swf::scaleModeName(stageOf(vm).fit().scale));
}

// Names in any case; anything else leaves the mode as it is.
Value setScaleMode(Vm& vm, const Value&, Args args) {
    if (auto mode = swf::parseScaleModeName(vm.toStdString(arg(args, 0))))
        stageOf(vm).chooseScaleMode(*mode);
    return Value();
}

Value align(Vm& vm, const Value&, Args) {
    return vm.str(swf::stageAlignName(stageOf(vm).fit().align));
}

// Any value aligns: letters it lacks leave their axis centred.
Value setAlign(Vm& vm, const Value&, Args args) {
    stageOf(vm).chooseAlign(swf::parseStageAlign(vm.toStdString(arg(args, 0))));
    return Value();
}

Value showMenu(Vm& vm, const Value&, Args) {
    return Value::boolean(stageOf(vm).showMenu);
}

Value setShowMenu(Vm& vm, const Value&, Args args) {
    stageOf(vm).showMenu = vm.toBoolean(arg(args, 0));
    return Value();
}

}  // namespace

void installStageObject(Stage& stage, Object* object) {
    Vm& vm = stage.vm();
    defineAccessor(vm, object, "width", width);
    defineAccessor(vm, object, "height", height);
    defineAccessor(vm, object, "scaleMode", scaleMode, setScaleMode);
    defineAccessor(vm, object, "align", align, setAlign);
    defineAccessor(vm, object, "showMenu", showMenu, setShowMenu);
    stage.stageObject = object;
}

}  // namespace avm1
