// Numbers to strings as the Flash Player prints them, and strings to
// numbers as its conversions read them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace avm1 {

// 15 significant digits; exponent form ("1e+21", "1.5e-7") from 1e15 up and
// below 1e-5; "NaN", "Infinity", "-Infinity".
std::string formatNumber(double n);
// In a radix from 2 to 36 (Number.toString(radix)): integers only.
std::string formatNumberRadix(double n, int radix);
// Number("..."): SWF 6 and later read "0x" hex and leading-zero octal;
// versions before 5 read bad strings as 0 instead of NaN.
double parseNumber(std::string_view s, uint8_t version);
// parseFloat: the longest number at the start, NaN if none.
double parseFloatPrefix(std::string_view s);
// parseInt with radix 0 meaning "guess from the prefix".
double parseInt(std::string_view s, int radix);

}  // namespace avm1
