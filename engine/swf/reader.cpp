#include "swf/reader.h"

#include "swf/error.h"

namespace swf {

void Reader::fail(const std::string& what) const {
    throw Error(what, tag_, fileOffset());
}

void Reader::checkCount(size_t count, size_t minBytes, const char* what) const {
    if (minBytes != 0 && count > remaining() / minBytes) {
        fail(std::string(what) + ": " + std::to_string(count) + " declared but only " +
             std::to_string(remaining()) + " bytes remain");
    }
}

std::span<const uint8_t> Reader::bytes(size_t count) {
    if (count > remaining()) {
        fail("needs " + std::to_string(count) + " bytes but only " + std::to_string(remaining()) +
             " remain");
    }
    auto out = data_.subspan(pos_, count);
    pos_ += count;
    return out;
}

uint8_t Reader::u8() {
    return bytes(1)[0];
}

uint16_t Reader::u16() {
    auto b = bytes(2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t Reader::u32() {
    auto b = bytes(4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t Reader::encodedU32() {
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t byte = u8();
        value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    return value;
}

std::string Reader::string() {
    auto restBytes = data_.subspan(pos_);
    for (size_t i = 0; i < restBytes.size(); ++i) {
        if (restBytes[i] == 0) {
            std::string s = text(restBytes.first(i));
            pos_ += i + 1;
            return s;
        }
    }
    fail("string runs past the end of its tag");
}

std::string Reader::text(std::span<const uint8_t> bytes) const {
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string scratch;
    return std::string(legacyToUtf8(legacy_, raw, scratch));
}

Reader Reader::subReader(size_t count, uint16_t tag) {
    size_t start = fileOffset();
    Reader sub(bytes(count), version_, start, tag);
    sub.legacy_ = legacy_;
    return sub;
}

Rgba Reader::rgb() {
    auto b = bytes(3);
    return {b[0], b[1], b[2], 255};
}

Rgba Reader::rgba() {
    auto b = bytes(4);
    return {b[0], b[1], b[2], b[3]};
}

Rgba Reader::argb() {
    auto b = bytes(4);
    return {b[1], b[2], b[3], b[0]};
}

Rect Reader::rect() {
    BitReader bits(*this);
    unsigned n = bits.ub(5);
    Rect r;
    r.xMin = bits.sb(n);
    r.xMax = bits.sb(n);
    r.yMin = bits.sb(n);
    r.yMax = bits.sb(n);
    return r;
}

Matrix Reader::matrix() {
    BitReader bits(*this);
    Matrix m;
    if (bits.flag()) {
        unsigned n = bits.ub(5);
        m.a = fixed16ToDouble(bits.fb(n));
        m.d = fixed16ToDouble(bits.fb(n));
    }
    if (bits.flag()) {
        unsigned n = bits.ub(5);
        m.b = fixed16ToDouble(bits.fb(n));
        m.c = fixed16ToDouble(bits.fb(n));
    }
    unsigned n = bits.ub(5);
    m.tx = bits.sb(n);
    m.ty = bits.sb(n);
    return m;
}

ColorTransform Reader::cxform(bool withAlpha) {
    BitReader bits(*this);
    bool hasAdd = bits.flag();
    bool hasMult = bits.flag();
    unsigned n = bits.ub(4);
    ColorTransform cx;
    auto term = [&] { return static_cast<int16_t>(bits.sb(n)); };
    if (hasMult) {
        cx.rMult = term();
        cx.gMult = term();
        cx.bMult = term();
        if (withAlpha) cx.aMult = term();
    }
    if (hasAdd) {
        cx.rAdd = term();
        cx.gAdd = term();
        cx.bAdd = term();
        if (withAlpha) cx.aAdd = term();
    }
    return cx;
}

uint32_t BitReader::ub(unsigned bits) {
    if (bits > 32) bytes_.fail("bit field wider than 32 bits");
    uint64_t value = 0;
    while (bits > 0) {
        if (left_ == 0) {
            current_ = bytes_.u8();
            left_ = 8;
        }
        unsigned take = bits < left_ ? bits : left_;
        unsigned shift = left_ - take;
        value = value << take | ((current_ >> shift) & ((1u << take) - 1));
        left_ -= take;
        bits -= take;
    }
    return static_cast<uint32_t>(value);
}

int32_t BitReader::sb(unsigned bits) {
    if (bits == 0) return 0;
    uint32_t raw = ub(bits);
    if (bits < 32 && (raw & (1u << (bits - 1)))) raw |= ~0u << bits;
    return static_cast<int32_t>(raw);
}

}  // namespace swf
