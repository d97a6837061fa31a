// Text in movies of version 5 and below: the Flash Player reads their strings
// (labels, names, text, script strings) in the system's code page, not as
// UTF-8, so a Chinese movie of that age stores GBK bytes. The host knows the
// code page; the engine keeps every string as UTF-8 once read.
#pragma once

#include <string>
#include <string_view>

namespace swf {

class LegacyText {
public:
    virtual ~LegacyText() = default;
    // bytes holds at least one byte above 0x7F. Bytes the code page cannot
    // map come out as U+FFFD rather than failing the movie.
    virtual std::string toUtf8(std::string_view bytes) const = 0;
};

// Plain ASCII (the common case) is returned as it is, without a copy into
// scratch; anything else is decoded into scratch when legacy is set.
std::string_view legacyToUtf8(const LegacyText* legacy, std::string_view bytes,
                              std::string& scratch);

// A font's glyph code in the code page (one byte below 0x100, else a lead
// and a trail byte) as Unicode; codes that are ASCII, that the code page
// cannot read, or without legacy, are returned as they are.
uint16_t legacyCodeToUnicode(const LegacyText* legacy, uint16_t code);

// The version whose strings are in the code page rather than UTF-8.
inline constexpr int kLastLegacyTextVersion = 5;

}  // namespace swf
