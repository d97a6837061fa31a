// Feeds arbitrary action bytes to the VM: the first byte picks the SWF
// version, and with its top bit set, a stage of an empty movie to run on
// (so that the clip and display classes are reached: movie clips, bitmaps,
// the drawing API, and through the player's painter BitmapData's drawing,
// blending and filters, and the right-click menu); the rest is one block
// of actions, run with a small step budget, then the timers it set and a
// collection. Anything the interpreter lets through must end in a message,
// never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "avm1/stage.h"
#include "avm1/vm.h"
#include "render/script_bitmap_painter.h"

namespace {

void runTwice(avm1::Vm& vm, std::span<const uint8_t> code, avm1::Object* clip) {
    vm.maxSteps = 20000;
    vm.run(code, clip);
    // Functions the block defined may be called again later, as events do.
    vm.run(code, clip);
    vm.runTimers(1e9);
    vm.collect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto version = static_cast<uint8_t>(4 + (data[0] & 0x7F) % 7);
    std::span<const uint8_t> code(data + 1, size - 1);
    if (data[0] & 0x80) {
        swf::Movie movie;
        movie.header.version = version;
        movie.header.stage = {0, 2000, 0, 2000};
        render::ScriptBitmapPainter painter(movie, nullptr);
        avm1::Stage::Options options;
        options.painter = &painter;
        avm1::Stage stage(movie, std::move(options));
        runTwice(stage.vm(), code, stage.rootClip());
        stage.advance(true);
        // The right-click menu the block may have set up, and its first item.
        stage.contextMenu(100, 100);
        stage.selectMenuItem(0);
        return 0;
    }
    avm1::Vm vm(version);
    runTwice(vm, code, nullptr);
    return 0;
}
