// DefineBits, DefineBitsJPEG2/3 and DefineBitsLossless 1/2, all decoded to
// premultiplied BGRA.
#include <stb_image.h>

#include <algorithm>
#include <memory>
#include <string>

#include "swf/inflate.h"
#include "swf/jpeg_check.h"
#include "swf/parsers.h"

namespace swf {

namespace {

constexpr uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;

uint8_t premultiply(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

void checkSize(Reader& r, size_t width, size_t height) {
    if (width == 0 || height == 0) return;
    if (width * height > kMaxInflatedSize / 4) {
        r.fail("bitmap of " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels is too large");
    }
}

bool isPng(std::span<const uint8_t> d) {
    return d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G';
}

bool isGif(std::span<const uint8_t> d) {
    return d.size() >= 6 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8';
}

// Decodes JPEG, PNG or GIF into straight-alpha RGBA.
Bitmap decodeImage(Reader& r, std::span<const uint8_t> data) {
    std::vector<uint8_t> cleaned;
    if (!isPng(data) && !isGif(data)) {
        cleaned = cleanJpeg(data);
        data = cleaned;
        if (auto problem = jpegTableProblem(data)) r.fail("bad JPEG data: " + *problem);
    }
    if (data.size() > INT32_MAX) r.fail("image data too large");
    const int length = static_cast<int>(data.size());
    int w = 0, h = 0, channels = 0;
    // The size comes from the image's header: a few bytes of GIF can ask
    // stb_image for gigabytes, so it is checked before anything is decoded.
    if (!stbi_info_from_memory(data.data(), length, &w, &h, &channels))
        r.fail(std::string("cannot decode image: ") + stbi_failure_reason());
    checkSize(r, w, h);
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data.data(), length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) r.fail(std::string("cannot decode image: ") + stbi_failure_reason());
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(pixels.get(), pixels.get() + size_t(w) * h * 4);
    return b;
}

// RGBA with straight alpha to premultiplied BGRA, in place.
void toPremultipliedBgra(Bitmap& b) {
    for (size_t i = 0; i + 3 < b.pixels.size(); i += 4) {
        uint8_t* p = &b.pixels[i];
        uint8_t a = p[3];
        uint8_t red = p[0];
        p[0] = premultiply(p[2], a);
        p[1] = premultiply(p[1], a);
        p[2] = premultiply(red, a);
    }
}

Bitmap readLosslessPixels(Reader& r, int version, int format, size_t width, size_t height,
                          size_t paletteSize) {
    size_t entry = version >= 2 ? 4 : 3;
    size_t bytesPerPixel = format == 3 ? 1 : format == 4 ? 2 : 4;
    size_t stride = (width * bytesPerPixel + 3) & ~size_t{3};
    size_t paletteBytes = format == 3 ? paletteSize * entry : 0;
    size_t expected = paletteBytes + stride * height;
    // A short stream leaves the missing pixels transparent.
    std::vector<uint8_t> data = inflate(r.rest(), {expected, true, true}, "bitmap data");
    data.resize(expected, 0);

    Bitmap b;
    b.width = static_cast<int>(width);
    b.height = static_cast<int>(height);
    b.pixels.resize(width * height * 4);
    auto put = [&](size_t at, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        // Lossless2 colours are stored premultiplied already; clamping keeps
        // damaged data from breaking that rule.
        uint8_t* p = &b.pixels[at * 4];
        p[0] = std::min(blue, alpha);
        p[1] = std::min(green, alpha);
        p[2] = std::min(red, alpha);
        p[3] = alpha;
    };
    const uint8_t* rows = data.data() + paletteBytes;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * stride;
        for (size_t x = 0; x < width; ++x) {
            size_t at = y * width + x;
            if (format == 3) {
                size_t index = row[x];
                if (index >= paletteSize) {
                    put(at, 0, 0, 0, 0);
                    continue;
                }
                const uint8_t* c = data.data() + index * entry;
                put(at, c[0], c[1], c[2], entry == 4 ? c[3] : 255);
            } else if (format == 4) {
                unsigned v = row[x * 2] << 8 | row[x * 2 + 1];
                auto five = [](unsigned bits) {
                    return static_cast<uint8_t>(bits << 3 | bits >> 2);
                };
                put(at, five(v >> 10 & 31), five(v >> 5 & 31), five(v & 31), 255);
            } else {
                const uint8_t* c = row + x * 4;
                put(at, c[1], c[2], c[3], version >= 2 ? c[0] : 255);
            }
        }
    }
    return b;
}

}  // namespace

std::vector<uint8_t> cleanJpeg(std::span<const uint8_t> data) {
    std::vector<uint8_t> out{0xFF, kSoi};
    size_t i = 0;
    while (i + 1 < data.size() && data[i] == 0xFF) {
        uint8_t marker = data[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
        } else if (marker == kSoi || marker == kEoi) {
            i += 2;  // stray start/end markers before the scan
        } else if (marker == kSos) {
            break;  // the scan and everything after it is copied as is
        } else if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            out.insert(out.end(), data.begin() + i, data.begin() + i + 2);
            i += 2;
        } else {
            if (i + 3 >= data.size()) break;
            size_t length = size_t{data[i + 2]} << 8 | data[i + 3];
            size_t end = std::min(data.size(), i + 2 + length);
            out.insert(out.end(), data.begin() + i, data.begin() + end);
            i = end;
        }
    }
    out.insert(out.end(), data.begin() + i, data.end());
    return out;
}

Bitmap readDefineBits(Reader& r, std::span<const uint8_t> jpegTables) {
    uint16_t id = r.u16();
    std::vector<uint8_t> joined(jpegTables.begin(), jpegTables.end());
    auto image = r.rest();
    joined.insert(joined.end(), image.begin(), image.end());
    Bitmap b = decodeImage(r, joined);
    b.id = id;
    b.alphaFormat = AlphaFormat::None;
    toPremultipliedBgra(b);
    return b;
}

Bitmap readDefineBitsJpeg(Reader& r, int jpegVersion) {
    uint16_t id = r.u16();
    size_t alphaOffset = jpegVersion >= 3 ? r.u32() : r.remaining();
    if (alphaOffset > r.remaining()) r.fail("alpha data offset lies outside the tag");
    auto image = r.bytes(alphaOffset);
    Bitmap b = decodeImage(r, image);
    b.id = id;
    // Only JPEG images take the separate alpha plane; PNG and GIF carry their own.
    const bool jpeg = !isPng(image) && !isGif(image);
    if (jpeg) b.alphaFormat = AlphaFormat::None;
    if (jpegVersion >= 3 && jpeg && !r.atEnd()) {
        b.alphaFormat = AlphaFormat::Channel;
        size_t count = size_t(b.width) * b.height;
        std::vector<uint8_t> alpha = inflate(r.rest(), {count, true, true}, "alpha data");
        alpha.resize(count, 255);
        // The authoring tool stores the JPEG's colours already multiplied by
        // the alpha plane, and the Flash Player takes them as they are, only
        // clamping each to its alpha (so fully transparent pixels vanish even
        // in files that did not premultiply). Multiplying again would darken
        // every soft edge.
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = &b.pixels[i * 4];
            const uint8_t a = alpha[i], red = p[0];
            p[0] = std::min(p[2], a);
            p[1] = std::min(p[1], a);
            p[2] = std::min(red, a);
            p[3] = a;
        }
        return b;
    }
    toPremultipliedBgra(b);
    return b;
}

Bitmap readDefineBitsLossless(Reader& r, int losslessVersion) {
    uint16_t id = r.u16();
    int format = r.u8();
    size_t width = r.u16();
    size_t height = r.u16();
    if (format != 3 && format != 5 && !(format == 4 && losslessVersion == 1)) {
        r.fail("unknown lossless bitmap format " + std::to_string(format));
    }
    checkSize(r, width, height);
    size_t paletteSize = format == 3 ? size_t{r.u8()} + 1 : 0;
    Bitmap b = readLosslessPixels(r, losslessVersion, format, width, height, paletteSize);
    b.id = id;
    b.alphaFormat = losslessVersion >= 2 ? AlphaFormat::Channel : AlphaFormat::None;
    return b;
}

}  // namespace swf
