#pragma once

#include <string>

namespace platform {

// Starts `command_line` as a whole (the system takes the program from its
// first word) with the given show-window style, and waits until that process
// has ended. Its exit status is not examined.
void RunAndWait(const std::wstring& command_line, int show_window);

}  // namespace platform
