/*
 * Builds complete SWF movies in memory, as bytes, that exercise text, editable fields, bitmaps and
 * buttons. Each public function starts from smallMovie, adds definition tags under ids it picks
 * itself, places those ids at depths, ends the frame with showFrame and returns the movie's bytes.
 * A definition goes in ahead of the tags that refer to it: fonts before text, bitmaps before the
 * shapes filled with them, shapes before buttons. The local helpers make the inputs, such as a
 * font subset, a test picture and its JPEG form. Where a tag is assembled by hand, rawTag wraps
 * the finished body.
 */
#include <stb_image_write.h>

#include <cmath>
#include <stdexcept>

#include "fixtures.h"
#include "swfwriter/bitmap.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/encoder.h"
#include "swfwriter/font.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"
#include "swfwriter/text.h"
#include "swfwriter/truetype_font.h"

namespace fixtures {

using namespace swfw;

namespace {

// An absolute path, so staticText and editText need this font installed on the machine that runs
// them.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Movie smallMovie() {
    Movie movie(8, Rect{0, px(200), 0, px(150)}, 12);
    movie.add(setBackgroundColor(rgb(0xF4F4F0)));
    return movie;
}

// Coordinates and sizes are in twips, so callers convert with px first. addFill returns the index
// that fill then selects for the rectangle.
Tag rectShape(uint16_t id, const FillStyle& fill, int x, int y, int w, int h) {
    ShapeBuilder b;
    b.fill(b.addFill(fill)).rect(x, y, w, h);
    return defineShape3(id, b);
}

// The font holds just the characters passed in, so a caller must list all those it will lay out
// later.
Font dejaVu(std::u32string_view characters, int emSize) {
    return TrueTypeFont::load(kDejaVu).subset(characters, emSize, "DejaVu Sans");
}

// A picture with colour in it: hues across, darker downwards.
Image colourful(int width, int height) {
    // Four bytes a pixel, row after row. Widening the width first keeps the whole product in
    // size_t.
    Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * width + x) * 4];
            // Dividing by the last index makes the ramp reach its end: at width 32, x = 31 gives
            // 255 * 31 / 31 = 255. Width and height must therefore both be at least 2.
            p[0] = static_cast<uint8_t>(255 * x / (width - 1));
            p[1] = static_cast<uint8_t>(255 - 200 * y / (height - 1));
            // Blue alternates in 4-pixel checks: (4, 0) gives 1 + 0, odd, so 220; (4, 4) gives 1 +
            // 1, even, so 60.
            p[2] = static_cast<uint8_t>(((x / 4 + y / 4) % 2) ? 220 : 60);
            p[3] = 255;
        }
    return image;
}

std::vector<uint8_t> jpegOf(const Image& image) {
    std::vector<uint8_t> out;
    // The encoder hands over its output in pieces. The lambda captures nothing so that it can
    // convert to the plain function pointer stb expects; the target vector travels through the
    // context argument.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data),
                      static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_jpg_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), 95))
        throw std::runtime_error("cannot encode the fixture JPEG");
    return out;
}

// Splits a JPEG into its quantisation and Huffman tables (a JPEGTables
// body) and the rest (a DefineBits body after the id), each stream framed by
// its own SOI and EOI as old files store them.
void splitJpeg(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& tables,
               std::vector<uint8_t>& image) {
    tables = {0xFF, 0xD8};
    image = {0xFF, 0xD8};
    // Skips the source's own SOI, since both outputs already begin with one.
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xDA) {  // start of scan: the rest is image data
            // The copy runs to the end of the source and so brings its EOI along. That is why just
            // the tables get an EOI appended after the loop.
            image.insert(image.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
            break;
        }
        // The length is big-endian and counts its own two bytes but not the two of the marker.
        // Bytes 00 43 mean 67, so the segment takes 69 bytes and the next marker is at + 69.
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        auto& into = marker == 0xDB || marker == 0xC4 ? tables : image;
        into.insert(into.end(), jpeg.begin() + static_cast<long>(at),
                    jpeg.begin() + static_cast<long>(at + 2 + length));
        at += 2 + length;
    }
    tables.insert(tables.end(), {0xFF, 0xD9});
}

// Wraps a body already encoded by the caller, including any id the tag needs. It asks for the long
// record header whatever the body's size.
Tag rawTag(uint16_t code, std::vector<uint8_t> body) {
    Tag tag;
    tag.code = code;
    tag.body = std::move(body);
    tag.longHeader = true;
    return tag;
}

}  // namespace

Bytes staticText() {
    Movie movie = smallMovie();
    const std::u32string text = U"Twinkle, star!";
    // DefineFont with DefineFontInfo, DefineFont2 and DefineFont3: the same
    // glyphs in three containers, one line each.
    const Font f1 = dejaVu(text, 1024);
    // DefineFont3 stores glyphs on a grid 20 times finer than the older tags, hence 20 * 1024 =
    // 20480.
    const Font f3 = dejaVu(text, 20480);
    movie.add(defineFont(1, f1)).add(defineFontInfo(1, f1));
    movie.add(defineFont2(2, f1)).add(defineFont3(3, f3));
    const Rgba colours[3] = {rgb(0x202020), rgb(0xC03020), rgba(0x2040C0, 160)};
    for (uint16_t i = 0; i < 3; ++i) {
        DefineText d;
        d.id = static_cast<uint16_t>(10 + i);
        // The third colour has alpha 160, which takes DefineText2; version 1 stores RGB alone.
        d.version = i == 2 ? 2 : 1;
        // The font object and the font id must describe the same glyphs: ids 1 and 2 go with f1,
        // id 3 with f3. Sizes run 18, 22, 26 pixels and y runs 30, 70, 110.
        TextLine line =
            layoutLine(i == 2 ? f3 : f1, static_cast<uint16_t>(1 + i), text,
                       static_cast<uint16_t>(px(18 + 4 * i)), px(8), px(30 + 40 * i), colours[i]);
        d.bounds = line.bounds;
        d.records = {line.record};
        movie.add(defineText(d));
    }
    // The last line again, turned and with a second record in another colour.
    DefineText turned;
    turned.id = 13;
    turned.version = 2;
    TextLine a = layoutLine(f1, 2, U"star", px(14), 0, 0, rgb(0x108010));
    // Starts where the first record ends, so the two read as one line.
    TextLine b = layoutLine(f1, 2, U"Twin", px(14), a.width, 0, rgb(0x801080));
    // The bounds have to cover both records, not just the first.
    turned.bounds = a.bounds.united(b.bounds);
    turned.records = {a.record, b.record};
    // This matrix is part of the text definition; the placement below adds its own translation on
    // top.
    turned.matrix = Matrix::rotate(-20);
    movie.add(defineText(turned));
    for (uint16_t i = 0; i < 3; ++i)
        movie.add(placeObject2(place(static_cast<uint16_t>(10 + i), 1 + i)));
    movie.add(placeObject2(place(13, 4, Matrix::translate(px(140), px(140)))));
    movie.showFrame();
    return movie.bytes();
}

Bytes editText() {
    Movie movie = smallMovie();
    const std::string words = "Row, row, row your boat gently down the stream";
    // The extra word contributes M and i, which the third field needs and the sentence lacks.
    const Font font = dejaVu(utf8ToUtf32(words + "Merily"), 1024);
    movie.add(defineFont2(1, font));
    struct Field {
        Rect bounds;
        TextAlign align;
        bool wrap;
        Rgba colour;
        std::string text;
    };
    const Field fields[3] = {
        {{px(5), px(195), px(5), px(30)}, TextAlign::Left, false, rgb(0x202080), "Row, row, row"},
        {{px(5), px(100), px(35), px(145)}, TextAlign::Center, true, rgb(0xA02020), words},
        {{px(105), px(195), px(35), px(145)},
         TextAlign::Right,
         true,
         rgba(0x208020, 200),
         "Merily\rrow your boat"},
    };
    for (uint16_t i = 0; i < 3; ++i) {
        DefineEditText d;
        d.id = static_cast<uint16_t>(10 + i);
        d.bounds = fields[i].bounds;
        d.wordWrap = fields[i].wrap;
        // The first field stays on a single line; the other two need several, for wrapping and for
        // the carriage return in the last text.
        d.multiline = i > 0;
        // Draws with the embedded glyphs of font 1 rather than a font of the host system.
        d.useOutlines = true;
        d.fontId = 1;
        d.fontHeight = static_cast<uint16_t>(px(14));
        d.color = fields[i].colour;
        d.layout = EditTextLayout{fields[i].align, static_cast<uint16_t>(px(2)),
                                  static_cast<uint16_t>(px(2)), 0, 0};
        d.initialText = fields[i].text;
        movie.add(defineEditText(d)).add(placeObject2(place(d.id, static_cast<uint16_t>(1 + i))));
    }
    movie.showFrame();
    return movie.bytes();
}

Bytes losslessBitmaps() {
    Movie movie = smallMovie();
    // A 4 x 4 checkerboard (version 1, opaque) drawn large four ways.
    Image checks{4, 4, {}};
    for (int i = 0; i < 16; ++i) {
        const bool dark = (i % 4 + i / 4) % 2;
        checks.rgba.insert(checks.rgba.end(), {static_cast<uint8_t>(dark ? 40 : 240),
                                               static_cast<uint8_t>(dark ? 60 : 200),
                                               static_cast<uint8_t>(dark ? 140 : 60), 255});
    }
    movie.add(defineBitsLossless(1, checks, 1));
    movie.add(defineBitsLossless(2, checks, 1, LosslessFormat::Colormapped8));
    const int size = px(44);
    struct Use {
        uint16_t bitmap;
        bool repeat, smooth;
        int tile;  // twips the 4-pixel image spans
    };
    // The square is 880 twips wide. A tile of 440 repeats twice across it, and 880 / 3 = 293 about
    // three times.
    const Use uses[4] = {{1, false, false, size},
                         {1, false, true, size},
                         {2, true, false, size / 2},
                         {2, true, true, size / 3}};
    for (int i = 0; i < 4; ++i) {
        const int x = px(4 + 49 * i), y = px(6);
        // The bitmap's corner is put at the square's own corner, so tiling starts flush with its
        // edge.
        const FillStyle fill =
            FillStyle::bitmap(uses[i].bitmap, bitmapBox(4, 4, uses[i].tile, uses[i].tile, x, y),
                              uses[i].repeat, uses[i].smooth);
        movie.add(rectShape(static_cast<uint16_t>(10 + i), fill, x, y, size, size));
    }
    // Version 2 with alpha: a soft disc over stripes.
    Image disc{32, 32, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the centre of pixels 0 to 31. A pixel beside it has r = 0.044 and alpha 243;
            // a corner has r = 1.37, which the test below turns into 0 instead of a negative
            // value.
            const double r = std::hypot(x - 15.5, y - 15.5) / 16;
            disc.rgba.insert(disc.rgba.end(),
                             {230, 80, 20, static_cast<uint8_t>(r >= 1 ? 0 : 255 * (1 - r))});
        }
    movie.add(defineBitsLossless(3, disc, 2));
    ShapeBuilder stripes;
    stripes.fill(stripes.addFill(FillStyle::solid(rgb(0x305030))));
    for (int i = 0; i < 6; ++i) stripes.rect(px(20 + 20 * i), px(60), px(10), px(85));
    DefineShape s;
    s.id = 20;
    s.shape = stripes.build();
    movie.add(defineShape(s));
    movie.add(rectShape(21, FillStyle::bitmap(3, bitmapBox(32, 32, px(80), px(80), px(40), px(62))),
                        px(40), px(62), px(80), px(80)));
    // The same disc turned, through a bitmap matrix with rotation in it.
    const Matrix turned = Matrix::rotate(30, 1, px(160), px(100))
                              .after(bitmapBox(32, 32, px(50), px(50), px(-25), px(-25)));
    movie.add(rectShape(22, FillStyle::bitmap(3, turned, false), px(130), px(70), px(60), px(60)));
    // Ids double as depths, which puts the disc, 21, above the stripes, 20.
    for (uint16_t id : {10, 11, 12, 13, 20, 21, 22})
        movie.add(placeObject2(place(id, static_cast<uint16_t>(id))));
    movie.showFrame();
    return movie.bytes();
}

Bytes jpegBitmaps() {
    Movie movie = smallMovie();
    const Image picture = colourful(32, 32);
    const std::vector<uint8_t> jpeg = jpegOf(picture);
    movie.add(defineBitsJpeg2(1, jpeg));
    // One byte a pixel in row order, matching the JPEG's 32 x 32 size. The edge is hard: 255
    // within 14 pixels of the centre, otherwise 0.
    std::vector<uint8_t> alpha(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            alpha[size_t(y) * 32 + x] = std::hypot(x - 15.5, y - 15.5) < 14 ? 255 : 0;
    movie.add(defineBitsJpeg3(2, jpeg, alpha));
    std::vector<uint8_t> tables, image;
    splitJpeg(jpeg, tables, image);
    // DefineBits carries no tables of its own, so this tag has to come before it.
    movie.add(rawTag(8, tables));  // JPEGTables
    // The character id, low byte first, goes ahead of the image stream.
    std::vector<uint8_t> bits = {3, 0};
    bits.insert(bits.end(), image.begin(), image.end());
    movie.add(rawTag(6, bits));  // DefineBits, id 3
    for (uint16_t i = 0; i < 3; ++i) {
        const int x = px(5 + 65 * i), y = px(40);
        movie.add(rectShape(static_cast<uint16_t>(10 + i),
                            FillStyle::bitmap(static_cast<uint16_t>(1 + i),
                                              bitmapBox(32, 32, px(60), px(60), x, y), false),
                            x, y, px(60), px(60)));
        movie.add(placeObject2(place(static_cast<uint16_t>(10 + i), static_cast<uint16_t>(1 + i))));
    }
    movie.showFrame();
    return movie.bytes();
}

Bytes button() {
    Movie movie = smallMovie();
    ShapeBuilder up;
    up.fill(up.addFill(FillStyle::solid(rgb(0x30A050)))).roundRect(0, 0, px(100), px(50), px(12));
    DefineShape upShape;
    upShape.id = 1;
    upShape.shape = up.build();
    movie.add(defineShape(upShape));
    movie.add(rectShape(2, FillStyle::solid(rgb(0xD03030)), 0, 0, px(100), px(50)));
    ShapeBuilder arrow;
    arrow.fill(arrow.addFill(FillStyle::solid(rgb(0xFFFFFF))));
    arrow.moveTo(px(40), px(12)).lineTo(px(65), px(25)).lineTo(px(40), px(38)).close();
    DefineShape arrowShape;
    arrowShape.id = 3;
    arrowShape.shape = arrow.build();
    movie.add(defineShape(arrowShape));
    DefineButton2 b;
    b.id = 4;
    // Up: the green body and, above it, the arrow tinted blue; over and down:
    // red.
    b.records = {{.up = true, .hitTest = true, .characterId = 1, .depth = 1},
                 {.over = true, .down = true, .characterId = 2, .depth = 1},
                 {.up = true,
                  .over = true,
                  .characterId = 3,
                  .depth = 2,
                  .cxform = CxForm{128, 128, 256, 256, 0, 0, 0, 0}}};
    movie.add(defineButton2(b));
    // The same in a DefineButton (version 1), which swfwriter does not
    // write: records without colour transforms, then an empty action list.
    Encoder e;
    // The button's id, one after the DefineButton2 above, so both can be placed together.
    e.u16(5);
    const struct {
        uint8_t states;  // hit test, down, over, up from bit 3 down
        uint16_t id, depth;
    } records[] = {{0b1001, 1, 1}, {0b0110, 2, 1}, {0b0011, 3, 2}};
    for (const auto& r : records) {
        e.u8(r.states);
        e.u16(r.id);
        e.u16(r.depth);
        writeMatrix(e, Matrix{});
    }
    // A zero state byte is what ends the list, so a real record must have at least one state bit
    // set.
    e.u8(0);  // end of the records
    e.u8(0);  // end of the actions
    movie.add(rawTag(7, e.take()));
    movie.add(placeObject2(place(4, 1, Matrix::translate(px(50), px(20)))));
    movie.add(placeObject2(place(5, 2, Matrix::translate(px(50), px(85))))).showFrame();
    return movie.bytes();
}

}  // namespace fixtures
