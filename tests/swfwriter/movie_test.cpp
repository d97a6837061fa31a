#include "swfwriter/movie.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "bit_string.h"
#include "swfwriter/display.h"
#include "swfwriter/error.h"

namespace swfw {
namespace {

using mivo_test::bits;
using mivo_test::cat;

TEST(Tags, ShortAndLongHeaders) {
    struct Row {
        const char* name;
        Tag tag;
        std::vector<uint8_t> expected;
    };
    const Row rows[] = {
        {"empty ShowFrame", showFrame(), {0x40, 0x00}},
        {"short SetBackgroundColor",
         setBackgroundColor(rgb(0x102030)),
         {0x43, 0x02, 0x10, 0x20, 0x30}},
        {"forced long header",
         Tag{kDefineBitsLossless, {7}, true},
         {0x3F, 0x05, 0x01, 0x00, 0x00, 0x00, 7}},
        {"62-byte body stays short", Tag{kDefineShape, std::vector<uint8_t>(62, 1)},
         cat({{0xBE, 0x00}, std::vector<uint8_t>(62, 1)})},
        {"63-byte body goes long", Tag{kDefineShape, std::vector<uint8_t>(63, 1)},
         cat({{0xBF, 0x00, 63, 0, 0, 0}, std::vector<uint8_t>(63, 1)})},
        {"frame label", frameLabel("go"), {0xC3, 0x0A, 'g', 'o', 0}},
        {"named anchor", frameLabel("a", true), {0xC3, 0x0A, 'a', 0, 1}},
    };
    for (const auto& r : rows) {
        Encoder e;
        writeTag(e, r.tag);
        EXPECT_EQ(e.take(), r.expected) << r.name;
    }
    Encoder e;
    EXPECT_THROW(writeTag(e, Tag{1024, {}}), Error);
}

TEST(DisplayTags, PlaceAndRemove) {
    Place all;
    all.depth = 3;
    all.characterId = 9;
    all.matrix = Matrix::translate(20, -20);
    all.cxform = CxForm::alpha(0.5);
    all.ratio = 0x1234;
    all.name = "a";
    all.clipDepth = 5;
    Place v3 = modify(2, Matrix{});
    v3.className = "K";
    v3.blendMode = 3;
    v3.cacheAsBitmap = true;
    v3.visible = false;
    v3.backgroundColor = rgba(0x010203, 4);

    struct Row {
        const char* name;
        Tag tag;
        uint16_t code;
        std::vector<uint8_t> body;
    };
    const Row rows[] = {
        {"PlaceObject", placeObject(9, 3, {}), kPlaceObject, {9, 0, 3, 0, 0x00}},
        {"PlaceObject with colour transform",
         placeObject(9, 3, {}, CxForm::tint(rgb(0x010000))),
         kPlaceObject,
         {9, 0, 3, 0, 0x00, bits("1 0 0010 01 00 00")[0], bits("1 0 0010 01 00 00")[1]}},
        {"PlaceObject2, every field", placeObject2(all), kPlaceObject2,
         cat({bits("0 1 1 1 1 1 1 0"),
              {3, 0},
              {9, 0},
              bits("0 0 00110 010100 101100"),
              bits("0 1 1010 0100000000 0100000000 0100000000 0010000000"),
              {0x34, 0x12},
              {'a', 0},
              {5, 0}})},
        {"PlaceObject2, move only", placeObject2(modify(4, Matrix{})), kPlaceObject2,
         cat({bits("0 0 0 0 0 1 0 1"), {4, 0}, {0x00}})},
        {"PlaceObject3 with its own fields", placeObject3(v3), kPlaceObject3,
         cat({bits("0 0 0 0 0 1 0 1"),
              bits("0 1 1 0 1 1 1 0"),
              {2, 0},
              {'K', 0},
              {0x00},
              {3},
              {1},
              {0},
              {1, 2, 3, 4}})},
        {"RemoveObject", removeObject(9, 3), kRemoveObject, {9, 0, 3, 0}},
        {"RemoveObject2", removeObject2(3), kRemoveObject2, {3, 0}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.tag.code, r.code) << r.name;
        EXPECT_EQ(r.tag.body, r.body) << r.name;
    }
    EXPECT_THROW(placeObject2(v3), Error);
    Place nothing;
    EXPECT_THROW(placeObject2(nothing), Error);
}

TEST(Sprite, HoldsItsTimelineAndEnd) {
    Timeline t;
    t.add(placeObject2(place(1, 1))).showFrame().add(removeObject2(1)).showFrame();
    const Tag s = defineSprite(12, t);
    EXPECT_EQ(s.code, kDefineSprite);
    EXPECT_EQ(s.body, cat({{12, 0, 2, 0},
                           {0x86, 0x06, 0x06, 1, 0, 1, 0, 0x00},  // PlaceObject2
                           {0x40, 0x00},
                           {0x02, 0x07, 1, 0},  // RemoveObject2
                           {0x40, 0x00},
                           {0x00, 0x00}}));
    Timeline nested;
    nested.add(s);
    EXPECT_THROW(defineSprite(13, nested), Error);
    EXPECT_THROW(t.add(end()), Error);
}

std::vector<uint8_t> inflate(const std::vector<uint8_t>& packed, size_t size) {
    std::vector<uint8_t> out(size);
    uLongf outSize = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(out.data(), &outSize, packed.data(), static_cast<uLong>(packed.size())),
              Z_OK);
    out.resize(outSize);
    return out;
}

TEST(Movie, HeaderBodyAndCompression) {
    Movie m(8, {0, 11000, 0, 8000}, 24);
    m.add(setBackgroundColor(rgb(0xFFFFFF))).showFrame().showFrame();
    const auto fws = m.bytes();
    const std::vector<uint8_t> expectedBody =
        cat({{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00},  // stage
             {0x00, 0x18},                                            // 24 fps
             {0x02, 0x00},                                            // 2 frames
             {0x43, 0x02, 0xFF, 0xFF, 0xFF},
             {0x40, 0x00},
             {0x40, 0x00},
             {0x00, 0x00}});
    const auto fileLength = static_cast<uint32_t>(8 + expectedBody.size());
    EXPECT_EQ(fws,
              cat({{'F', 'W', 'S', 8}, {static_cast<uint8_t>(fileLength), 0, 0, 0}, expectedBody}));

    const auto cws = m.bytes(Compression::Zlib);
    ASSERT_GT(cws.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(cws.begin(), cws.begin() + 8),
              (std::vector<uint8_t>{'C', 'W', 'S', 8, static_cast<uint8_t>(fileLength), 0, 0, 0}));
    EXPECT_EQ(inflate(std::vector<uint8_t>(cws.begin() + 8, cws.end()), expectedBody.size() + 16),
              expectedBody);
    EXPECT_EQ(m.bytes(Compression::Zlib), cws);  // same bytes every time

    EXPECT_THROW(Movie(8, {}, 0), Error);
    EXPECT_THROW(m.save("/nonexistent-folder/x.swf", Compression::None), Error);
}

}  // namespace
}  // namespace swfw
