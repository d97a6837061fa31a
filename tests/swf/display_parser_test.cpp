// PlaceObject 1/2/3 and RemoveObject 1/2 as read from their tags.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

TEST(DisplayParser, PlaceObjects) {
    struct Case {
        const char* name;
        int version;
        Bytes bytes;
        PlaceObject expected;
    };
    PlaceObject po1{.version = 1, .depth = 2, .characterId = 1, .matrix = Matrix::translate(1, 1)};
    PlaceObject po1_cx = po1;
    po1_cx.colorTransform = ColorTransform{256, 256, 256, 256, 1, 1, 1, 0};
    PlaceObject move{.version = 2, .depth = 3, .move = true, .matrix = Matrix::translate(-1, 0)};
    PlaceObject full{.version = 2,
                     .depth = 1,
                     .characterId = 7,
                     .matrix = Matrix{},
                     .colorTransform = ColorTransform{256, 256, 256, 128, 0, 0, 0, 0},
                     .ratio = 65535,
                     .name = "mc",
                     .clipDepth = 9};
    PlaceObject po3{.version = 3,
                    .depth = 4,
                    .move = true,
                    .characterId = 5,
                    .className = "Ball",
                    .blendMode = 8,
                    .cacheAsBitmap = true,
                    .visible = false,
                    .filters = std::vector<Filter>{BlurFilter{0x10000, 0x10000, 1}}};
    PlaceObject actions{.version = 2, .depth = 1, .characterId = 2};
    actions.clipActions = {{clip_event::kEnterFrame, 0, {0x07, 0x00}}};

    const Case cases[] = {
        {"PlaceObject", 1, cat({u16(1), u16(2), bits("0'0'00010'01'01")}), po1},
        {"PlaceObject with colour transform", 1,
         cat({u16(1), u16(2), bits("0'0'00010'01'01"), bits("1'0'0010'01'01'01")}), po1_cx},
        {"PlaceObject2 move", 2, cat({u8(0b0000'0101), u16(3), bits("0'0'00010'11'00")}), move},
        {"PlaceObject2 with every field", 2,
         cat({u8(0b0111'1110), u16(1), u16(7), bits("0'0'00000"),
              bits("0'1'1010'0100000000'0100000000'0100000000'0010000000"), u16(65535), str("mc"),
              u16(9)}),
         full},
        {"PlaceObject3 with class, filters, blend, cache and visibility", 3,
         cat({u8(0b0000'0011),
              u8(0b0010'1111),
              u16(4),
              str("Ball"),
              u16(5),
              {1, 1},
              u32(0x10000),
              u32(0x10000),
              {0b00001'000},  // one blur filter
              u8(8),
              u8(1),
              u8(0)}),
         po3},
        {"PlaceObject2 with clip actions", 2,
         cat({u8(0b1000'0010),
              u16(1),
              u16(2),
              u16(0),
              u32(2),
              u32(2),
              u32(2),
              {0x07, 0x00},
              u32(0)}),
         actions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes, 8);
        EXPECT_EQ(readPlaceObject(r, c.version), c.expected);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(DisplayParser, UnknownFilterIsAnError) {
    Bytes data = cat({u8(0b0000'0010), u8(0b0000'0001), u16(1), u16(1), {1, 42}});
    Reader r = reader(data, 8);
    EXPECT_THROW(readPlaceObject(r, 3), Error);
}

TEST(DisplayParser, RemoveObjects) {
    Bytes v1 = cat({u16(3), u16(4)});
    Reader r1 = reader(v1);
    EXPECT_EQ(readRemoveObject(r1, 1), (RemoveObject{4, 3}));
    Bytes v2 = u16(4);
    Reader r2 = reader(v2);
    EXPECT_EQ(readRemoveObject(r2, 2), (RemoveObject{4, std::nullopt}));
}

}  // namespace
}  // namespace swf::test
