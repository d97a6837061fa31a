// Old movies' strings read in the system's ANSI code page, as the Flash
// Player reads them (GBK on a Chinese system).
#pragma once

#include <string>
#include <string_view>

#include "swf/legacy_text.h"

namespace flashctl {

class AnsiCodePageText final : public swf::LegacyText {
public:
    std::string toUtf8(std::string_view bytes) const override;
};

}  // namespace flashctl
