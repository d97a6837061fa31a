#include "swfwriter/encoder.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "swfwriter/error.h"

namespace swfw {

unsigned Encoder::unsignedBits(uint32_t v) {
    return static_cast<unsigned>(std::bit_width(v));
}

unsigned Encoder::signedBits(int32_t v) {
    if (v == 0) return 0;
    const uint32_t magnitude = v < 0 ? ~static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    return static_cast<unsigned>(std::bit_width(magnitude)) + 1;
}

void Encoder::ub(uint32_t v, unsigned bits) {
    if (bits > 32 || (bits < 32 && (static_cast<uint64_t>(v) >> bits) != 0)) {
        throw Error("value " + std::to_string(v) + " does not fit in " + std::to_string(bits) +
                    " unsigned bits");
    }
    for (unsigned i = bits; i-- > 0;) {
        pending_ = (pending_ << 1) | ((v >> i) & 1u);
        if (++pendingBits_ == 8) {
            out_.push_back(static_cast<uint8_t>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

void Encoder::sb(int32_t v, unsigned bits) {
    if (bits > 32 || signedBits(v) > bits) {
        throw Error("value " + std::to_string(v) + " does not fit in " + std::to_string(bits) +
                    " signed bits");
    }
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    ub(static_cast<uint32_t>(v) & mask, bits);
}

void Encoder::align() {
    if (pendingBits_ != 0) ub(0, 8 - pendingBits_);
}

void Encoder::u8(uint32_t v) {
    if (v > 0xFF) throw Error("value " + std::to_string(v) + " does not fit in a byte");
    align();
    out_.push_back(static_cast<uint8_t>(v));
}

void Encoder::u16(uint32_t v) {
    if (v > 0xFFFF) throw Error("value " + std::to_string(v) + " does not fit in 16 bits");
    align();
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
}

void Encoder::u32(uint32_t v) {
    align();
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Encoder::s16(int32_t v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
        throw Error("value " + std::to_string(v) + " does not fit in a signed 16-bit field");
    }
    u16(static_cast<uint16_t>(v));
}

void Encoder::fixed8(double v) {
    const double raw = std::round(v * 256.0);
    if (!(raw >= -32768.0 && raw <= 32767.0)) {
        throw Error("value " + std::to_string(v) + " does not fit in an 8.8 fixed-point field");
    }
    s16(static_cast<int32_t>(raw));
}

void Encoder::fixed16(double v) {
    const double raw = std::round(v * 65536.0);
    if (!(raw >= -2147483648.0 && raw <= 2147483647.0)) {
        throw Error("value " + std::to_string(v) + " does not fit in a 16.16 fixed-point field");
    }
    u32(static_cast<uint32_t>(static_cast<int32_t>(raw)));
}

void Encoder::bytes(std::span<const uint8_t> data) {
    align();
    out_.insert(out_.end(), data.begin(), data.end());
}

void Encoder::string(std::string_view s) {
    if (s.find('\0') != std::string_view::npos) throw Error("a string holds a zero byte");
    align();
    out_.insert(out_.end(), s.begin(), s.end());
    out_.push_back(0);
}

void Encoder::patchU32(size_t pos, uint32_t v) {
    if (pos + 4 > out_.size()) throw Error("patch beyond the written bytes");
    for (int i = 0; i < 4; ++i) out_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
}

size_t Encoder::size() {
    align();
    return out_.size();
}

const std::vector<uint8_t>& Encoder::data() {
    align();
    return out_;
}

std::vector<uint8_t> Encoder::take() {
    align();
    std::vector<uint8_t> result;
    result.swap(out_);
    return result;
}

}  // namespace swfw
