// The flash.filters classes, and bitmap filters between their script form
// (an instance of one of those classes) and the form the renderer draws.
#pragma once

#include <optional>

#include "avm1/vm.h"
#include "swf/filter.h"

namespace avm1 {

// flash.filters: each class's constructor takes its members in the
// reference's order, with the reference's defaults; clone copies.
void installFilters(Vm& vm, Object* flash);

// What an instance of a filter class asks the renderer for, its numbers
// held within what the renderer takes; nothing for other values.
std::optional<swf::Filter> filterFromScript(Vm& vm, const Value& filter);
// A new instance of the class of that filter.
Value filterToScript(Vm& vm, const swf::Filter& filter);

}  // namespace avm1
