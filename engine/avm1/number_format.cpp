#include "avm1/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace avm1 {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimStart(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    return s;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// The length of a decimal number at the start of s ("-1.5e3"), 0 if none.
size_t decimalPrefix(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
        if (expDigits) i = j;
    }
    return i;
}

double toDouble(std::string_view s) {
    std::string copy(s);
    return std::strtod(copy.c_str(), nullptr);
}

}  // namespace

std::string formatNumber(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0) return "0";
    if (n == std::trunc(n) && std::fabs(n) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", n);
        return buf;
    }
    // 15 significant digits, then the layout by the decimal exponent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", n);
    std::string s(buf);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    bool negative = s[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    } else {
        size_t point = size_t(exponent) + 1;
        if (digits.size() <= point) {
            out += digits;
            out.append(point - digits.size(), '0');
        } else {
            out.append(digits, 0, point);
            out += '.';
            out.append(digits, point);
        }
    }
    return out;
}

std::string formatNumberRadix(double n, int radix) {
    if (radix == 10 || radix < 2 || radix > 36 || !std::isfinite(n)) return formatNumber(n);
    // Other radixes print the integer part of a 32-bit value.
    auto v = static_cast<int64_t>(static_cast<int32_t>(static_cast<int64_t>(std::trunc(n))));
    bool negative = v < 0;
    uint64_t u = negative ? uint64_t(-v) : uint64_t(v);
    std::string out;
    do {
        out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[u % uint64_t(radix)]);
        u /= uint64_t(radix);
    } while (u);
    return negative ? "-" + out : out;
}

double parseNumber(std::string_view s, uint8_t version) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string_view t = trimStart(s);
    if (version >= 6 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        double v = parseInt(t.substr(2), 16);
        return v;
    }
    if (version >= 6 && t.size() > 1 && t[0] == '0') {
        bool octal = true;
        for (char c : t.substr(1)) octal &= c >= '0' && c <= '7';
        if (octal) return parseInt(t.substr(1), 8);
    }
    size_t n = decimalPrefix(t);
    if (n == 0 || n != t.size())
        return version >= 5 ? nan : (n == 0 ? 0.0 : toDouble(t.substr(0, n)));
    return toDouble(t.substr(0, n));
}

double parseFloatPrefix(std::string_view s) {
    std::string_view t = trimStart(s);
    size_t n = decimalPrefix(t);
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    return toDouble(t.substr(0, n));
}

double parseInt(std::string_view s, int radix) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string_view t = trimStart(s);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (radix == 0) {
        if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
            radix = 16;
            t.remove_prefix(2);
        } else if (t.size() > 1 && t[0] == '0') {
            radix = 8;
        } else {
            radix = 10;
        }
    } else if (radix == 16 && t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        t.remove_prefix(2);
    }
    if (radix < 2 || radix > 36) return nan;
    double value = 0;
    size_t digits = 0;
    for (char c : t) {
        int d = digitValue(c);
        if (d >= radix) break;
        value = value * radix + d;
        ++digits;
    }
    if (digits == 0) return nan;
    return negative ? -value : value;
}

}  // namespace avm1
