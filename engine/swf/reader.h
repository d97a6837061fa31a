// Bounds-checked readers over a movie's bytes: a byte reader for aligned
// little-endian fields and a bit reader for the packed ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "swf/legacy_text.h"
#include "swf/types.h"

namespace swf {

// Reads little-endian values from a span; every read past the end throws
// swf::Error. Offsets in errors are file offsets: base is the offset of the
// span's first byte in the (decompressed) file.
class Reader {
public:
    Reader(std::span<const uint8_t> data, uint8_t version, size_t base = 0, uint16_t tag = 0xFFFF)
        : data_(data), version_(version), base_(base), tag_(tag) {}

    uint8_t version() const { return version_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    size_t fileOffset() const { return base_ + pos_; }
    uint16_t tag() const { return tag_; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    Fixed8 fixed8() { return i16(); }
    uint32_t encodedU32();  // EncodedU32: 1 to 5 bytes, 7 bits each
    std::span<const uint8_t> bytes(size_t count);
    std::span<const uint8_t> rest() { return bytes(remaining()); }
    void skip(size_t count) { bytes(count); }
    // A zero-terminated string, as UTF-8; the terminator is consumed, not
    // returned.
    std::string string();
    // Text the movie stores with a length, as UTF-8.
    std::string text(std::span<const uint8_t> bytes) const;
    // Strings of an old movie are in this code page (none: taken as they
    // are); sub-readers inherit it. Must outlive the reader.
    void setLegacyText(const LegacyText* legacy) { legacy_ = legacy; }
    const LegacyText* legacyText() const { return legacy_; }
    // A reader over the next count bytes, which this reader then skips.
    Reader subReader(size_t count, uint16_t tag);

    // Throws swf::Error with this reader's tag and current offset.
    [[noreturn]] void fail(const std::string& what) const;
    // Throws unless count items of at least minBytes each could still fit:
    // counts read from the file never size allocations beyond the data.
    void checkCount(size_t count, size_t minBytes, const char* what) const;

    Rgba rgb();
    Rgba rgba();
    Rgba argb();
    Rect rect();
    Matrix matrix();
    ColorTransform cxform(bool withAlpha);

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    uint8_t version_;
    const LegacyText* legacy_ = nullptr;
    size_t base_;
    uint16_t tag_;
};

// Reads bit fields most significant bit first, starting at the byte reader's
// position. Bits are consumed from the byte reader a byte at a time, so when
// the bit reader goes away the byte reader is aligned to the next whole byte.
class BitReader {
public:
    explicit BitReader(Reader& bytes) : bytes_(bytes) {}

    uint32_t ub(unsigned bits);
    int32_t sb(unsigned bits);
    Fixed16 fb(unsigned bits) { return sb(bits); }
    bool flag() { return ub(1) != 0; }
    // Bits of the current byte not read yet.
    unsigned bitsLeft() const { return left_; }
    // Drops the rest of the current byte.
    void align() { left_ = 0; }

private:
    Reader& bytes_;
    uint8_t current_ = 0;
    unsigned left_ = 0;
};

}  // namespace swf
