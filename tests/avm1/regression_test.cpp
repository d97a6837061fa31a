// Every input the VM fuzzer found a fault with runs again here: the first
// byte picks the version, the rest is a block of actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "avm1/vm.h"

namespace avm1::test {
namespace {

TEST(Regressions, FuzzerFindingsRunToAnEnd) {
    // A missing or empty folder would replay nothing and pass.
    ASSERT_TRUE(std::filesystem::is_directory(MIVO_AVM1_REGRESSIONS)) << MIVO_AVM1_REGRESSIONS;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MIVO_AVM1_REGRESSIONS)) {
        if (entry.path().extension() != ".bin") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.empty()) continue;
        Vm vm(static_cast<uint8_t>(4 + bytes[0] % 7));
        vm.maxSteps = 20000;
        std::span<const uint8_t> code(bytes.data() + 1, bytes.size() - 1);
        vm.run(code, nullptr);
        vm.run(code, nullptr);
        vm.runTimers(1e9);
        vm.collect();
        ++count;
    }
    EXPECT_GT(count, 0u) << "no regression inputs in " << MIVO_AVM1_REGRESSIONS;
}

}  // namespace
}  // namespace avm1::test
