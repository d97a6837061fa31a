// A named case of what a script does each frame, for the tests that run
// the same movie under several scripts and check the frames it gives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "swfwriter/script.h"

namespace render::test {

// What a script does on each frame of the movie.
using FrameScript = std::function<void(swfw::Script&, int frame)>;

struct ScriptCase {
    const char* name;
    FrameScript script;
};

// Names the case in gtest's messages and in the test's own name.
inline void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}
inline std::string scriptCaseName(const testing::TestParamInfo<ScriptCase>& info) {
    return info.param.name;
}

}  // namespace render::test
