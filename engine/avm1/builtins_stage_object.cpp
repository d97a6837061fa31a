// The Stage object: the movie's size as the Flash Player gives it (the
// view's in "noScale" mode), the scale mode and alignment scripts choose,
// and onResize for its listeners when the view changes size unscaled.
#include <algorithm>

#include "avm1/builtins.h"
#include "avm1/stage.h"
#include "avm1/text.h"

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
    return vm.str(stageOf(vm).scaleMode());
}

// Names in any case; anything else leaves the mode as it is.
Value setScaleMode(Vm& vm, const Value&, Args args) {
    const std::string wanted = text::to_lower(vm.to_std_string(arg(args, 0)));
    for (const char* mode : {"showAll", "noBorder", "exactFit", "noScale"})
        if (wanted == text::to_lower(mode)) stageOf(vm).setScaleMode(mode);
    return Value();
}

Value align(Vm& vm, const Value&, Args) {
    return vm.str(stageOf(vm).align());
}

// The letters T, B, L and R in any order and case, kept as "T", "B", "L",
// "R", "TL", "TR", "BL", "BR" or "" (centred).
Value setAlign(Vm& vm, const Value&, Args args) {
    const std::string given = text::to_upper(vm.to_std_string(arg(args, 0)));
    std::string kept;
    if (given.find('T') != std::string::npos)
        kept += 'T';
    else if (given.find('B') != std::string::npos)
        kept += 'B';
    if (given.find('L') != std::string::npos)
        kept += 'L';
    else if (given.find('R') != std::string::npos)
        kept += 'R';
    stageOf(vm).setAlign(kept);
    return Value();
}

Value showMenu(Vm& vm, const Value&, Args) {
    return Value::boolean(stageOf(vm).showMenu);
}

Value setShowMenu(Vm& vm, const Value&, Args args) {
    stageOf(vm).showMenu = vm.to_boolean(arg(args, 0));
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
