#pragma once

#include <string>

// The command line that registers `component_path` silently with the system's
// registration tool in `system_dir`:
//   <system_dir>\regsvr32 /s <component_path>
// A path that contains a blank is put in double quotes, so that the system
// can never take the first word of such a path for the program to start.
std::wstring RegistrationCommand(const std::wstring& system_dir,
                                 const std::wstring& component_path);
