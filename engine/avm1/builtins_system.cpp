// System: what the player tells movies about itself and the machine
// (capabilities), security settings that have nothing to allow (the movie
// reaches no file and no network), and useCodepage, which scripts set;
// and PrintJob, for a player that does not print.
#include "avm1/builtins.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

// The capabilities of this player: sound (MP3 included) but no camera,
// microphone, video, printing or accessibility aids; on the Chinese
// Windows the program is made for.
void defineCapabilities(Stage& stage, Object* capabilities) {
    Vm& vm = stage.vm();
    const std::pair<const char*, bool> flags[] = {
        {"avHardwareDisable", true},
        {"hasAccessibility", false},
        {"hasAudio", true},
        {"hasAudioEncoder", false},
        {"hasEmbeddedVideo", false},
        {"hasIME", false},
        {"hasMP3", true},
        {"hasPrinting", false},
        {"hasScreenBroadcast", false},
        {"hasScreenPlayback", false},
        {"hasStreamingAudio", true},
        {"hasStreamingVideo", false},
        {"hasVideoEncoder", false},
        {"isDebugger", false},
        {"localFileReadDisable", true},
    };
    for (const auto& [name, on] : flags) vm.define(capabilities, name, Value::boolean(on));
    const std::pair<const char*, std::string_view> texts[] = {
        {"language", "zh-CN"},    {"manufacturer", "Macromedia Windows"},
        {"os", "Windows XP"},     {"playerType", "ActiveX"},
        {"screenColor", "color"}, {"version", kPlayerVersion},
    };
    for (const auto& [name, text] : texts) vm.define(capabilities, name, vm.heap.intern(text));
    vm.define(capabilities, "pixelAspectRatio", 1.0);
    vm.define(capabilities, "screenDPI", 72.0);
    vm.define(capabilities, "screenResolutionX", double(stage.screen().width));
    vm.define(capabilities, "screenResolutionY", double(stage.screen().height));
}

// The print dialog never opens: start() answers as when the user cancels
// it, and pages cannot be added to a job that did not start.
void installPrintJob(Vm& vm) {
    defineClass(vm, "PrintJob", {{"start", refused}, {"addPage", refused}, {"send", nothing}});
}

}  // namespace

void installSystem(Stage& stage) {
    Vm& vm = stage.vm();
    Object* system = vm.newObject();
    Object* capabilities = vm.newObject();
    defineCapabilities(stage, capabilities);
    vm.define(system, "capabilities", capabilities);
    Object* security = vm.newObject();
    for (const char* name : {"allowDomain", "allowInsecureDomain", "loadPolicyFile"})
        vm.defineMethod(security, name, nothing);
    vm.define(system, "security", security);
    // Kept for the scripts that set it: text of every version is read as
    // UTF-8, and bytes that are not UTF-8 as Latin-1.
    vm.set(system, "useCodepage", Value::boolean(false));
    vm.set(system, "exactSettings", Value::boolean(vm.version >= 7));
    // There is no settings panel to show and no clipboard shared with the
    // system.
    vm.defineMethod(system, "showSettings", nothing);
    vm.defineMethod(system, "setClipboard", nothing);
    vm.define(vm.global, "System", system);
    installPrintJob(vm);
}

}  // namespace avm1
