// FILTERLIST records as read from PlaceObject3 and DefineButton2, and the
// same records written by swfwriter and read back.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"

namespace swf::test {
namespace {

Bytes f32(uint32_t raw) {
    return u32(raw);
}

constexpr uint32_t kOne = 0x3F800000, kMinusOne = 0xBF800000, kTwo = 0x40000000, kHalf = 0x3F000000,
                   kZero = 0;

TEST(FilterParser, EachFilterWithEveryField) {
    struct Case {
        const char* name;
        Bytes bytes;  // one filter, id first
        Filter expected;
    };
    const Case cases[] = {
        {"drop shadow: inner, hide object, 3 passes",
         cat({u8(0),
              {1, 2, 3, 4},
              u32(0x50000),
              u32(0x28000),
              u32(0x10000),
              u32(0x40000),
              u16(0x0180),
              {0b1'0'0'00011}}),
         DropShadowFilter{{1, 2, 3, 4},
                          {.blurX = 0x50000,
                           .blurY = 0x28000,
                           .angle = 0x10000,
                           .distance = 0x40000,
                           .strength = 0x180,
                           .inner = true,
                           .compositeSource = false,
                           .passes = 3}}},
        {"blur: 31 passes", cat({u8(1), u32(0x20000), u32(0x30000), {0b11111'000}}),
         BlurFilter{0x20000, 0x30000, 31}},
        {"glow: knockout, composite source",
         cat({u8(2), {9, 8, 7, 6}, u32(0x60000), u32(0x60000), u16(0x0200), {0b0'1'1'00010}}),
         GlowFilter{{9, 8, 7, 6},
                    {.blurX = 0x60000,
                     .blurY = 0x60000,
                     .strength = 0x200,
                     .knockout = true,
                     .passes = 2}}},
        {"bevel: highlight first, inner + on top, 15 passes",
         cat({u8(3),
              {255, 255, 255, 255},
              {0, 0, 0, 128},
              u32(0x40000),
              u32(0x40000),
              u32(0xC910),
              u32(0x30000),
              u16(0x0100),
              {0b1'0'1'1'1111}}),
         BevelFilter{{255, 255, 255, 255},
                     {0, 0, 0, 128},
                     {.blurX = 0x40000,
                      .blurY = 0x40000,
                      .angle = 0xC910,
                      .distance = 0x30000,
                      .strength = 0x100,
                      .inner = true,
                      .onTop = true,
                      .passes = 15}}},
        {"gradient glow: colours then ratios",
         cat({u8(4),
              u8(2),
              {1, 1, 1, 0},
              {2, 2, 2, 255},
              {0, 255},
              u32(0x10000),
              u32(0x20000),
              u32(0),
              u32(0),
              u16(0x0100),
              {0b0'0'1'0'0001}}),
         GradientFilter{false,
                        {{0, {1, 1, 1, 0}}, {255, {2, 2, 2, 255}}},
                        {.blurX = 0x10000, .blurY = 0x20000, .strength = 0x100, .passes = 1}}},
        {"convolution: 2 x 1, clamp off, preserve alpha off",
         cat({u8(5),
              u8(2),
              u8(1),
              f32(kTwo),
              f32(kHalf),
              f32(kOne),
              f32(kMinusOne),
              {10, 20, 30, 40},
              {0b000000'0'0}}),
         ConvolutionFilter{2, 1, 2.0f, 0.5f, {1.0f, -1.0f}, {10, 20, 30, 40}, false, false}},
        {"convolution: clamp and preserve alpha",
         cat({u8(5), u8(1), u8(1), f32(kOne), f32(kZero), f32(kOne), {0, 0, 0, 0}, {0b000000'1'1}}),
         ConvolutionFilter{1, 1, 1.0f, 0.0f, {1.0f}, {0, 0, 0, 0}, true, true}},
        {"colour matrix",
         [] {
             Bytes b = u8(6);
             for (int i = 0; i < 20; ++i) b = cat({b, f32(i == 3 ? kHalf : kZero)});
             return b;
         }(),
         ColorMatrixFilter{{0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"gradient bevel: outer, knockout",
         cat({u8(7),
              u8(1),
              {5, 6, 7, 8},
              {128},
              u32(0),
              u32(0),
              u32(0),
              u32(0),
              u16(0),
              {0b0'1'1'0'0011}}),
         GradientFilter{
             true, {{128, {5, 6, 7, 8}}}, {.strength = 0, .knockout = true, .passes = 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes list = cat({u8(1), c.bytes});
        Reader r = reader(list, 8);
        const std::vector<Filter> filters = readFilterList(r);
        ASSERT_EQ(filters.size(), 1u);
        EXPECT_EQ(filters[0], c.expected);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(FilterParser, RefusesUnknownFiltersAndCountsBeyondTheData) {
    const Bytes cases[] = {
        cat({u8(1), u8(8)}),                                    // no filter 8
        cat({u8(200), u8(1), u32(0), u32(0), u8(0)}),           // 200 filters in 10 bytes
        cat({u8(1), u8(5), u8(255), u8(255), u32(0), u32(0)}),  // 65025 cells missing
        cat({u8(1), u8(4), u8(100), {1, 2, 3, 4}}),             // 100 colours missing
    };
    for (const Bytes& bytes : cases) {
        Reader r = reader(bytes, 8);
        EXPECT_THROW(readFilterList(r), Error);
    }
}

// Every writer filter, written into a PlaceObject3 and a DefineButton2
// record, reads back as the engine's record of it.
TEST(FilterParser, WriterFiltersReadBack) {
    swfw::GradientFilter ramp;
    ramp.bevel = true;
    ramp.stops = {{0, swfw::rgba(0xFFFFFF, 255)}, {128, swfw::rgba(0, 0)}, {255, swfw::rgb(0)}};
    ramp.type = swfw::BevelType::Full;
    ramp.params.passes = 2;
    swfw::ConvolutionFilter sharpen;
    sharpen.matrix = {0, -1, 0, -1, 5, -1, 0, -1, 0};
    sharpen.clamp = false;
    sharpen.defaultColor = swfw::rgba(0x102030, 64);
    swfw::ColorMatrixFilter grey;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) grey.matrix[row * 5 + col] = 1.0f / 3;
    swfw::BevelFilter outer;
    outer.type = swfw::BevelType::Outer;
    outer.params.knockout = true;

    struct Row {
        swfw::Filter written;
        Filter read;
    };
    const Row rows[] = {
        {swfw::DropShadowFilter{
             swfw::rgba(0x000000, 128), {4, 6, 0.5, 3, 1.5, true, 3}, true, true},
         DropShadowFilter{{0, 0, 0, 128},
                          {.blurX = 0x40000,
                           .blurY = 0x60000,
                           .angle = 0x8000,
                           .distance = 0x30000,
                           .strength = 0x180,
                           .inner = true,
                           .knockout = true,
                           .compositeSource = false,
                           .passes = 3}}},
        {swfw::BlurFilter{2.5, 0, 2}, BlurFilter{0x28000, 0, 2}},
        {swfw::GlowFilter{swfw::rgb(0xFF0000), swfw::glowParams(), true},
         GlowFilter{{255, 0, 0, 255},
                    {.blurX = 0x60000, .blurY = 0x60000, .strength = 0x200, .inner = true}}},
        {outer, BevelFilter{{255, 255, 255, 255},
                            {0, 0, 0, 255},
                            {.blurX = 0x40000,
                             .blurY = 0x40000,
                             .angle = 0xC910,
                             .distance = 0x40000,
                             .strength = 0x100,
                             .knockout = true}}},
        {ramp,
         GradientFilter{true,
                        {{0, {255, 255, 255, 255}}, {128, {0, 0, 0, 0}}, {255, {0, 0, 0, 255}}},
                        {.blurX = 0x40000,
                         .blurY = 0x40000,
                         .angle = 0xC910,
                         .distance = 0x40000,
                         .strength = 0x100,
                         .inner = true,
                         .onTop = true,
                         .passes = 2}}},
        {sharpen,
         ConvolutionFilter{
             3, 3, 1, 0, {0, -1, 0, -1, 5, -1, 0, -1, 0}, {0x10, 0x20, 0x30, 64}, false, true}},
        {grey, ColorMatrixFilter{grey.matrix}},
    };
    std::vector<swfw::Filter> written;
    std::vector<Filter> expected;
    for (const Row& row : rows) {
        written.push_back(row.written);
        expected.push_back(row.read);
    }

    swfw::Place place = swfw::place(3, 7);
    place.filters = written;
    place.blendMode = 5;
    const swfw::Tag placeTag = swfw::placeObject3(place);
    Reader placed = reader(placeTag.body, 8);
    const PlaceObject p = readPlaceObject(placed, 3);
    EXPECT_TRUE(placed.atEnd());
    ASSERT_TRUE(p.filters);
    EXPECT_EQ(*p.filters, expected);
    EXPECT_EQ(p.blendMode, 5);

    swfw::DefineButton2 button;
    button.id = 4;
    button.records = {{.up = true, .characterId = 3, .blendMode = 14, .filters = written}};
    const swfw::Tag buttonTag = swfw::defineButton2(button);
    Reader buttonBytes = reader(buttonTag.body, 8);
    const Button b = readDefineButton(buttonBytes, 2);
    ASSERT_EQ(b.records.size(), 1u);
    EXPECT_EQ(b.records[0].filters, expected);
    EXPECT_EQ(b.records[0].blendMode, 14);
}

TEST(FilterParser, BlendModesOutsideTheListDrawAsNormal) {
    EXPECT_EQ(blendModeOf(0), BlendMode::Normal);
    EXPECT_EQ(blendModeOf(1), BlendMode::Normal);
    EXPECT_EQ(blendModeOf(3), BlendMode::Multiply);
    EXPECT_EQ(blendModeOf(14), BlendMode::Hardlight);
    EXPECT_EQ(blendModeOf(15), BlendMode::Normal);
    EXPECT_EQ(blendModeOf(255), BlendMode::Normal);
}

}  // namespace
}  // namespace swf::test
