// The system's own words for an error code, for the messages that the
// program and its components show.
#pragma once

#include <string>

namespace win {

// The system's text for code (a system error code or an HRESULT) without the
// line break it ends with, followed by the code in hexadecimal:
// "Access is denied. (0x00000005)"; "error 0x…" alone when the system has no
// text for it.
std::wstring systemMessage(unsigned long code);

}  // namespace win
