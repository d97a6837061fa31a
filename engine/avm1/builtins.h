// The built-in objects, one install function per group; installBuiltins
// (builtins.cpp) calls them in order.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "avm1/vm.h"

namespace avm1 {

inline Value arg(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// A native that does nothing and answers undefined: methods with nothing
// to do here, and constructors whose objects need nothing set up.
inline Value nothing(Vm&, const Value&, Args) {
    return Value();
}

// A native that answers false: what cannot be done here (connect, print).
inline Value refused(Vm&, const Value&, Args) {
    return Value::boolean(false);
}

void installObjectAndFunction(Vm& vm);
void installGlobals(Vm& vm);
void installBooleanAndNumber(Vm& vm);
void installMath(Vm& vm);
void installArray(Vm& vm);
void installString(Vm& vm);
void installDate(Vm& vm);
void installTimers(Vm& vm);
// Calls object.method(args) once the running script is done, when the
// timers next run: how a load that cannot happen reports its failure, as a
// real one would, later.
void callSoon(Vm& vm, const Value& object, std::string_view method, std::vector<Value> args = {});
// XMLNode and XML (builtins_xml.cpp).
void installXml(Vm& vm);
// What XML and LoadVars share on their prototypes: load, send,
// sendAndLoad, getBytesLoaded, getBytesTotal, addRequestHeader and
// contentType, for a movie that reaches no network (builtins_load_vars.cpp).
void defineLoadingMembers(Vm& vm, Object* prototype);
// onData's own behaviour, which a movie may replace: text that arrived is
// read into self by `read` and onLoad(true) called; nothing arriving (the
// text undefined) is a failed load, onLoad(false).
Value deliverLoad(Vm& vm, const Value& self, Args args, NativeFunction read);
void installLoadVars(Vm& vm);
// XMLSocket, LocalConnection, SharedObject and MovieClipLoader: connections
// that never connect and storage that stays in memory.
void installConnections(Vm& vm);
// ContextMenu and ContextMenuItem.
void installContextMenu(Vm& vm);

// Defines a class on _global whose objects need nothing set up, with these
// methods on its prototype.
using NamedNative = std::pair<std::string_view, NativeFunction>;
Function* defineClass(Vm& vm, std::string_view name, std::initializer_list<NamedNative> methods);

// An accessor property of natives, as addProperty makes (hidden from
// for..in); without a setter, assignments are ignored.
void defineAccessor(Vm& vm, Object* object, std::string_view name, NativeFunction get,
                    NativeFunction set = nullptr);

// addListener and removeListener, as AsBroadcaster gives them: listeners
// are kept in the object's _listeners array (builtins_listeners.cpp).
Value addListener(Vm& vm, const Value& self, Args args);
Value removeListener(Vm& vm, const Value& self, Args args);
// What AsBroadcaster.initialize gives an object: those two, broadcastMessage
// and an empty list, all hidden from for..in (Key, Mouse, Stage and
// Selection are made so too).
void makeBroadcaster(Vm& vm, Object* object);
void installBroadcaster(Vm& vm);

class Stage;
void installMovieClip(Stage& stage);
void installSound(Stage& stage);
void installTextField(Stage& stage);
// What text fields add for typing: listeners, replaceSel, restrict.
void installTextInput(Stage& stage);
// The Selection object: the keyboard focus and the focused field's
// selection.
void installSelection(Stage& stage);
void installGeom(Stage& stage);
// The flash object holding the geom and filters packages, made when first
// asked for.
Object* flashPackage(Vm& vm);
// flash.filters, and MovieClip's filters, blendMode and cacheAsBitmap.
void installClipEffects(Stage& stage);
// MovieClip.getTextSnapshot and the TextSnapshot class.
void installTextSnapshot(Stage& stage);
// A blend mode as scripts give it, by name or number, stored as in a
// PlaceObject3; nothing for what is not one.
std::optional<uint8_t> blendModeFromScript(Vm& vm, const Value& mode);
// flash.display.BitmapData (builtins_bitmap_data.cpp).
void installBitmapData(Stage& stage);
// TextField.StyleSheet, on the TextField class.
void installStyleSheet(Vm& vm, Object* textField);
// System: capabilities, security (which has nothing to allow), useCodepage.
void installSystem(Stage& stage);
// The player this engine stands in for, as getVersion and
// System.capabilities.version name it.
inline constexpr std::string_view kPlayerVersion = "WIN 8,0,0,0";
// ASnative, over the built-ins installed by then: install it last.
void installAsNative(Vm& vm);
// Stage's members on the object scripts know as Stage.
void installStageObject(Stage& stage, Object* object);

}  // namespace avm1
