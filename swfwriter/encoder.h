// Bit and byte output for SWF structures. Bit fields are written most
// significant bit first into bytes; every byte-sized write first pads the
// pending bits to a whole byte, as the format requires wherever a byte field
// follows a bit field. Multi-byte integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace swfw {

class Encoder {
public:
    // Bits needed for an unsigned field (UB) holding v; 0 for v == 0.
    static unsigned unsignedBits(uint32_t v);
    // Bits needed for a signed field (SB, FB) holding v, sign bit included;
    // 0 for v == 0.
    static unsigned signedBits(int32_t v);

    // UB[bits]: throws swfw::Error when v does not fit.
    void ub(uint32_t v, unsigned bits);
    // SB[bits] and FB[bits] (the raw 16.16 value): throws when v does not fit.
    void sb(int32_t v, unsigned bits);
    void fb(int32_t raw1616, unsigned bits) { sb(raw1616, bits); }
    void flag(bool b) { ub(b ? 1 : 0, 1); }
    // Pads the pending bits with zeros to the next byte boundary.
    void align();

    void u8(uint32_t v);
    void u16(uint32_t v);
    void u32(uint32_t v);
    void s16(int32_t v);
    // FIXED8 (8.8) and FIXED (16.16), rounded to the nearest step.
    void fixed8(double v);
    void fixed16(double v);
    void bytes(std::span<const uint8_t> data);
    // A zero-terminated string; a zero byte inside it is refused.
    void string(std::string_view s);

    // Overwrites four bytes already written at pos (for offsets known only later).
    void patchU32(size_t pos, uint32_t v);

    // Bytes written so far, pending bits padded.
    size_t size();
    const std::vector<uint8_t>& data();
    std::vector<uint8_t> take();

private:
    std::vector<uint8_t> out_;
    uint32_t pending_ = 0;      // bits not yet forming a whole byte, right-aligned
    unsigned pendingBits_ = 0;  // 0..7
};

}  // namespace swfw
