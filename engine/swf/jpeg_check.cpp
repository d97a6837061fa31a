#include "swf/jpeg_check.h"

#include <array>
#include <vector>

namespace swf {

namespace {

constexpr uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kDht = 0xC4, kDqt = 0xDB;

bool isFrameHeader(uint8_t m) {
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != kDht && m != 0xC8 && m != 0xCC;
}

bool isStandalone(uint8_t m) {
    return m == kSoi || m == kEoi || m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

struct Tables {
    std::array<bool, 4> dc{}, ac{}, quant{};
    std::vector<uint8_t> frameQuant;  // quantisation table of each component
    bool progressive = false;
};

std::optional<std::string> checkDht(std::span<const uint8_t> s, Tables& t) {
    size_t at = 0;
    while (at < s.size()) {
        if (at + 17 > s.size()) return "Huffman table cut short";
        const uint8_t cls = s[at] >> 4, slot = s[at] & 15;
        if (cls > 1 || slot > 3) return "Huffman table of unknown class or slot";
        // Canonical codes: at each length the codes so far must still fit.
        unsigned total = 0, code = 0;
        for (int length = 1; length <= 16; ++length) {
            const unsigned count = s[at + length];
            total += count;
            code += count;
            if (code > (1u << length)) return "over-full Huffman table";
            code <<= 1;
        }
        if (total > 256) return "Huffman table of more than 256 codes";
        at += 17 + total;
        if (at > s.size()) return "Huffman table cut short";
        (cls == 0 ? t.dc : t.ac)[slot] = true;
    }
    return std::nullopt;
}

std::optional<std::string> checkDqt(std::span<const uint8_t> s, Tables& t) {
    size_t at = 0;
    while (at < s.size()) {
        const uint8_t precision = s[at] >> 4, slot = s[at] & 15;
        if (precision > 1 || slot > 3) return "quantisation table of unknown precision or slot";
        at += 1 + 64 * (precision + 1u);
        if (at > s.size()) return "quantisation table cut short";
        t.quant[slot] = true;
    }
    return std::nullopt;
}

std::optional<std::string> checkFrame(uint8_t marker, std::span<const uint8_t> s, Tables& t) {
    if (s.size() < 6) return "frame header cut short";
    const size_t components = s[5];
    if (s.size() < 6 + 3 * components) return "frame header cut short";
    t.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    t.frameQuant.clear();
    for (size_t i = 0; i < components; ++i) t.frameQuant.push_back(s[6 + 3 * i + 2]);
    return std::nullopt;
}

std::optional<std::string> checkScan(std::span<const uint8_t> s, const Tables& t) {
    if (s.empty()) return "scan header cut short";
    const size_t components = s[0];
    if (s.size() < 1 + 2 * components + 3) return "scan header cut short";
    for (uint8_t q : t.frameQuant)
        if (q > 3 || !t.quant[q]) return "scan before its quantisation table";
    const uint8_t spectral_start = s[1 + 2 * components];
    const uint8_t approx_high = s[1 + 2 * components + 2] >> 4;
    // Baseline scans use both tables; progressive DC scans the DC table on
    // the first pass only, AC scans the AC table.
    const bool uses_dc = !t.progressive || (spectral_start == 0 && approx_high == 0);
    const bool uses_ac = !t.progressive || spectral_start != 0;
    for (size_t i = 0; i < components; ++i) {
        const uint8_t dc = s[1 + 2 * i + 1] >> 4, ac = s[1 + 2 * i + 1] & 15;
        if ((uses_dc && (dc > 3 || !t.dc[dc])) || (uses_ac && (ac > 3 || !t.ac[ac])))
            return "scan uses a Huffman table never defined";
    }
    return std::nullopt;
}

// The offset of the next marker after entropy-coded data starting at `at`.
size_t skipEntropyData(std::span<const uint8_t> d, size_t at) {
    while (at + 1 < d.size()) {
        if (d[at] == 0xFF && d[at + 1] != 0 && !(d[at + 1] >= 0xD0 && d[at + 1] <= 0xD7) &&
            d[at + 1] != 0xFF)
            return at;
        ++at;
    }
    return d.size();
}

}  // namespace

std::optional<std::string> jpegTableProblem(std::span<const uint8_t> d) {
    Tables tables;
    size_t at = 0;
    while (at + 1 < d.size()) {
        if (d[at] != 0xFF) return std::nullopt;  // not where a marker should be: stb decides
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == kEoi) return std::nullopt;
        if (isStandalone(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > d.size()) return std::nullopt;
        const size_t length = size_t{d[at + 2]} << 8 | d[at + 3];
        if (length < 2 || at + 2 + length > d.size()) return "segment longer than the data";
        const std::span<const uint8_t> body = d.subspan(at + 4, length - 2);
        std::optional<std::string> problem;
        if (marker == kDht)
            problem = checkDht(body, tables);
        else if (marker == kDqt)
            problem = checkDqt(body, tables);
        else if (isFrameHeader(marker))
            problem = checkFrame(marker, body, tables);
        else if (marker == kSos)
            problem = checkScan(body, tables);
        if (problem) return problem;
        at += 2 + length;
        if (marker == kSos) at = skipEntropyData(d, at);
    }
    return std::nullopt;
}

}  // namespace swf
