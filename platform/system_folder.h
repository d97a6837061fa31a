#pragma once

#include <string>

namespace platform {

// The Windows system folder's full path without a trailing backslash, as
// GetSystemDirectoryA reports it into a 128-character buffer, converted from
// the ANSI code page to wide text.
std::wstring SystemFolder();

}  // namespace platform
