#include "songs/song_table.h"

#include "player/song_list.h"

namespace songs {

namespace {

using swfw::rgb;
using swfw::rgba;

// Colours as 0xRRGGBB: sky top and bottom, far and near hills, four accents,
// banner (drawn translucent), title and its shadow.
Palette palette(uint32_t skyTop, uint32_t skyBottom, uint32_t hillFar, uint32_t hillNear,
                std::array<uint32_t, 4> accents, uint32_t banner, uint32_t title, uint32_t shadow) {
    return {rgb(skyTop),
            rgb(skyBottom),
            rgb(hillFar),
            rgb(hillNear),
            {rgb(accents[0]), rgb(accents[1]), rgb(accents[2]), rgb(accents[3])},
            rgba(banner, 200),
            rgb(title),
            rgba(shadow, 140)};
}

constexpr std::array<std::string_view, kSongCount> kCaptions = {
#define MIVO_SONG_CAPTION(item, resource_id, caption) caption,
    MIVO_SONG_LIST(MIVO_SONG_CAPTION)
#undef MIVO_SONG_CAPTION
};

// The caption of song `number` as the program's menu shows it.
constexpr std::string_view caption(int number) {
    return kCaptions[size_t(number - 1)];
}

const std::array<Song, kSongCount> kSongs = {{
    {1, caption(1), SceneKind::BouncingNotes,
     palette(0x4FB3F6, 0xC9ECFF, 0x8BD46A, 0x4CAF50, {0xE53935, 0x8E24AA, 0xFFB300, 0x1E88E5},
             0xFFFFFF, 0xD84315, 0x5D4037)},
    {2, caption(2), SceneKind::BouncingNotes,
     palette(0x7CC6E8, 0xF3F9D2, 0x9CCC65, 0x558B2F, {0xD84315, 0x6D4C41, 0xF9A825, 0x2E7D32},
             0xFFF8E1, 0x33691E, 0x1B3A0C),
     Guest::FoxInABox},
    {3, caption(3), SceneKind::NightSky,
     palette(0x1A237E, 0x5C6BC0, 0x283593, 0x1A1F5C, {0xFFF59D, 0xFFE082, 0xB3E5FC, 0xF8BBD0},
             0x3949AB, 0xFFF8E1, 0x000033),
     Guest::RockingHorse, Style::Lullaby},
    {4, caption(4), SceneKind::NightSky,
     palette(0x0D1B3E, 0x2E4A7D, 0x1C3050, 0x102038, {0xFFFFFF, 0xFFF176, 0x90CAF9, 0xCE93D8},
             0x1E3A6E, 0xFFECB3, 0x000000),
     Guest::Cottage, Style::Lullaby},
    {5, caption(5), SceneKind::NightSky,
     palette(0x4A148C, 0xB39DDB, 0x6A1B9A, 0x38006B, {0xFFFDE7, 0xFFD54F, 0xF48FB1, 0xB2EBF2},
             0x7B1FA2, 0xFFFFFF, 0x2A0040),
     Guest::Angel, Style::Lullaby},
    {6, caption(6), SceneKind::NightSky,
     palette(0x263238, 0x546E7A, 0x37474F, 0x1C262B, {0xFFF9C4, 0xFFCC80, 0x80DEEA, 0xFFFFFF},
             0x455A64, 0xFFE0B2, 0x000000),
     Guest::Bell},
    {7, caption(7), SceneKind::BouncingNotes,
     palette(0xFFB74D, 0xFFF0D0, 0xAED581, 0x7CB342, {0xC62828, 0x00897B, 0x5E35B1, 0xF4511E},
             0xFFFFFF, 0xBF360C, 0x4E2600),
     Guest::Basket},
    {8, caption(8), SceneKind::FallingLeaves,
     palette(0xFFCC80, 0xFFF3E0, 0xD7A86E, 0xA1887F, {0xE65100, 0xC62828, 0xFFB300, 0x8D6E63},
             0xFFF8E1, 0x8D3B00, 0x3E1C00)},
    {9, caption(9), SceneKind::FallingLeaves,
     palette(0x5D4777, 0xF4A582, 0x8C6A5C, 0x5B4037, {0xFF7043, 0xFFCA28, 0xD84315, 0xA1887F},
             0x4E342E, 0xFFE0B2, 0x1A0E0A),
     Guest::None, Style::Lullaby},
    {10, caption(10), SceneKind::RisingBalloons,
     palette(0x29B6F6, 0xE1F5FE, 0xA5D6A7, 0x66BB6A, {0xF44336, 0xFFEB3B, 0x3F51B5, 0xE91E63},
             0xFFFFFF, 0x0D47A1, 0x002060)},
    {11, caption(11), SceneKind::BouncingNotes,
     palette(0xF06292, 0xFCE4EC, 0xFFB74D, 0xFB8C00, {0x3949AB, 0x00ACC1, 0x7CB342, 0x8E24AA},
             0xFFFFFF, 0xAD1457, 0x4A0026),
     Guest::Beanbags},
    {12, caption(12), SceneKind::BouncingNotes,
     palette(0x26C6DA, 0xE0F7FA, 0xC5E1A5, 0x9CCC65, {0x6D4C41, 0xEF6C00, 0xD81B60, 0x3949AB},
             0xFFFFFF, 0x4E342E, 0x1F140F),
     Guest::Dog},
    {13, caption(13), SceneKind::FlyingBirds,
     palette(0x81D4FA, 0xFFFDE7, 0xC5E1A5, 0x8BC34A, {0xE53935, 0x1E88E5, 0xFDD835, 0x6D4C41},
             0xFFFFFF, 0x2E7D32, 0x0B3010),
     Guest::None, Style::Lullaby},
    {14, caption(14), SceneKind::BouncingNotes,
     palette(0xAB47BC, 0xF3E5F5, 0x4DD0E1, 0x00ACC1, {0xFFEB3B, 0xFF7043, 0x66BB6A, 0x3949AB},
             0xFFFFFF, 0x6A1B9A, 0x2A0040),
     Guest::ClappingHands},
    {15, caption(15), SceneKind::BouncingNotes,
     palette(0x0288D1, 0xB3E5FC, 0xBCAAA4, 0x8D6E63, {0xFFD600, 0xFF6F00, 0x6A1B9A, 0xD50000},
             0xFFFFFF, 0x01579B, 0x00254A)},
    {16, caption(16), SceneKind::NightSky,
     palette(0x311B92, 0x9575CD, 0x4527A0, 0x23125E, {0xFFF9C4, 0xFFE57F, 0xF8BBD0, 0xB3E5FC},
             0x512DA8, 0xFFF3E0, 0x12003A),
     Guest::Cradle, Style::Lullaby},
    {17, caption(17), SceneKind::BouncingNotes,
     palette(0x66BB6A, 0xF1F8E9, 0xFFF176, 0xFBC02D, {0xE53935, 0x1E88E5, 0x8E24AA, 0xFB8C00},
             0xFFFFFF, 0x1B5E20, 0x0A2A0C),
     Guest::Calendar},
    {18, caption(18), SceneKind::SnowyTree,
     palette(0x0B2545, 0x3C6E9F, 0xDDE7F0, 0xFFFFFF, {0xD50000, 0xFFD600, 0x2962FF, 0xFFFFFF},
             0xB71C1C, 0xFFFFFF, 0x3A0000)},
    {19, caption(19), SceneKind::BouncingNotes,
     palette(0xFF8A65, 0xFFF8E1, 0x81C784, 0x388E3C, {0x1565C0, 0xAD1457, 0x6A1B9A, 0xF9A825},
             0xFFFFFF, 0xC2185B, 0x4A0020),
     Guest::Lassie},
    {20, caption(20), SceneKind::Train,
     palette(0x64B5F6, 0xE3F2FD, 0x9CCC65, 0x689F38, {0xD32F2F, 0x1976D2, 0xFBC02D, 0x424242},
             0xFFFFFF, 0xB71C1C, 0x3A0000)},
}};

}  // namespace

const std::array<Song, kSongCount>& songTable() {
    return kSongs;
}

}  // namespace songs
