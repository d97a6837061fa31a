// The strings of old movies in a code page named as iconv names it.
#pragma once

#include <memory>
#include <string>

#include "swf/legacy_text.h"

namespace swfrender {

// Null, with error set, when iconv does not know the code page.
std::shared_ptr<const swf::LegacyText> makeIconvText(const std::string& codePage,
                                                     std::string& error);

}  // namespace swfrender
