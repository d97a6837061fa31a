// Feeds arbitrary action bytes to the VM: the first byte picks the SWF
// version, the rest is one block of actions, run with a small step budget,
// then the timers it set and a collection. Anything the interpreter lets
// through must end in a message, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <span>

#include "avm1/vm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    avm1::Vm vm(static_cast<uint8_t>(4 + data[0] % 7));
    vm.maxSteps = 20000;
    std::span<const uint8_t> code(data + 1, size - 1);
    vm.run(code, nullptr);
    // Functions the block defined may be called again later, as events do.
    vm.run(code, nullptr);
    vm.runTimers(1e9);
    vm.collect();
    return 0;
}
