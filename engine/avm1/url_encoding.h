// The URL encoding of escape() and unescape(), which LoadVars also reads
// and writes its name=value pairs in.
#pragma once

#include <string>
#include <string_view>

namespace avm1 {

// Every byte but letters and digits as %XX.
std::string urlEncode(std::string_view s);
// %XX as its byte and '+' as a space; anything else as it is.
std::string urlDecode(std::string_view s);

}  // namespace avm1
