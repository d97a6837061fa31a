// The JPEG table check that stands before stb_image: streams whose tables
// would send the decoder outside its arrays are refused, others pass.
#include "swf/jpeg_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace swf {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes segment(uint8_t marker, const Bytes& body) {
    Bytes out{0xFF, marker, static_cast<uint8_t>((body.size() + 2) >> 8),
              static_cast<uint8_t>(body.size() + 2)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A Huffman table: class and slot, then the count of codes of each length.
Bytes huffman(uint8_t classSlot, std::vector<uint8_t> counts) {
    counts.resize(16);
    Bytes body{classSlot};
    body.insert(body.end(), counts.begin(), counts.end());
    unsigned total = 0;
    for (uint8_t c : counts) total += c;
    body.insert(body.end(), total, 0);  // the symbols
    return segment(0xC4, body);
}

Bytes quant(uint8_t slot) {
    Bytes body{slot};
    body.insert(body.end(), 64, 1);
    return segment(0xDB, body);
}

// One component, quantisation table 0.
Bytes frame(uint8_t marker) {
    return segment(marker, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
}

// One component with DC table dc and AC table ac; spectral start ss.
Bytes scan(uint8_t dc, uint8_t ac, uint8_t ss = 0, uint8_t se = 63) {
    return segment(0xDA, {1, 1, static_cast<uint8_t>(dc << 4 | ac), ss, se, 0});
}

Bytes jpeg(std::initializer_list<Bytes> parts) {
    Bytes out{0xFF, 0xD8};
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    // Entropy-coded data with a stuffed FF 00 and a restart marker, then EOI.
    out.insert(out.end(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9});
    return out;
}

TEST(JpegCheck, AcceptsWellFormedTables) {
    const Bytes dc = huffman(0x00, {1}), ac = huffman(0x10, {0, 2, 3});
    const Bytes cases[] = {
        jpeg({quant(0), frame(0xC0), dc, ac, scan(0, 0)}),
        // Tables after the frame header, several in one segment's worth.
        jpeg({frame(0xC0), quant(0), huffman(0x00, {2}), huffman(0x11, {0, 4}), scan(0, 1)}),
        // Progressive: an AC scan needs no DC table, a later DHT is fine.
        jpeg({quant(0), frame(0xC2), ac, scan(3, 0, 1, 5)}),
        // The largest table: 256 codes, full at 8 bits.
        jpeg({quant(0), frame(0xC0), huffman(0x00, {0, 0, 0, 0, 0, 0, 0, 255, 1}), ac, scan(0, 0)}),
    };
    for (const Bytes& bytes : cases) EXPECT_EQ(jpegTableProblem(bytes), std::nullopt);
}

TEST(JpegCheck, RefusesTablesTheDecoderWouldOverrun) {
    const Bytes dc = huffman(0x00, {1}), ac = huffman(0x10, {0, 2});
    const struct {
        Bytes bytes;
        const char* problem;
    } cases[] = {
        {jpeg({quant(0), frame(0xC0), huffman(0x00, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2}), ac,
               scan(0, 0)}),
         "Huffman table of more than 256 codes"},
        {jpeg({quant(0), frame(0xC0), huffman(0x00, {3}), ac, scan(0, 0)}),
         "over-full Huffman table"},
        {jpeg({quant(0), frame(0xC0), dc, scan(0, 0)}), "scan uses a Huffman table never defined"},
        {jpeg({quant(0), frame(0xC0), dc, ac, scan(0, 7)}),
         "scan uses a Huffman table never defined"},
        {jpeg({quant(1), frame(0xC0), dc, ac, scan(0, 0)}), "scan before its quantisation table"},
        {jpeg({quant(0), frame(0xC0), huffman(0x05, {1}), scan(0, 0)}),
         "Huffman table of unknown class or slot"},
        {Bytes{0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x00, 0x00}, "segment longer than the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(jpegTableProblem(c.bytes), c.problem);
    }
}

}  // namespace
}  // namespace swf
