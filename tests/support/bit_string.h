// Expected bytes written as groups of bits, one group per field, so that a
// table row reads like the structure it checks: bits("00101 0001 1") packs the
// digits most significant first and pads the last byte with zeros. Spaces and
// ' separate the groups. Shared by the tests of the SWF reader and writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace mivo_test {

using Bytes = std::vector<uint8_t>;

inline Bytes bits(std::string_view groups) {
    Bytes out;
    unsigned used = 0;
    for (char c : groups) {
        if (c == ' ' || c == '\'') continue;
        if (c != '0' && c != '1') throw std::invalid_argument("bits: not a binary digit");
        if (used % 8 == 0) out.push_back(0);
        if (c == '1') out.back() |= static_cast<uint8_t>(0x80u >> (used % 8));
        ++used;
    }
    return out;
}

// Concatenates byte strings (bit groups, plain bytes).
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace mivo_test
