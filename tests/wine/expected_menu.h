#pragma once

#include <windows.h>

namespace e2e {

// The menu bar as a user must see it: the song-list menu, then the exit
// command. Captions are exact: no mnemonic ampersands, no accelerator text.
inline constexpr wchar_t kSongMenuCaption[] = L"英文儿歌列表";
inline constexpr wchar_t kExitCaption[] = L"退出";
inline constexpr UINT kExitCommand = 2000;

struct SongItem {
    UINT id;
    const wchar_t* caption;
};

inline constexpr SongItem kSongItems[] = {
    {101, L"1. A Ram Sam Sam"},
    {102, L"2. A-Hunting We Will Go"},
    {103, L"3. All the Pretty Little Horses"},
    {104, L"4. All Through the Night"},
    {105, L"5. Angels Watching Over Me"},
    {106, L"6. Are You Sleeping"},
    {107, L"7. A-Tisket"},
    {108, L"8. Autumn Leaves Are A-Falling"},
    {109, L"9. Autumn Lullaby"},
    {110, L"10. Balloons"},
    {111, L"11. Beanbag,Beanbag"},
    {112, L"12. Bingo"},
    {113, L"13. BirdieCradle"},
    {114, L"14. Clap Your Hands"},
    {115, L"15. Clemen time"},
    {116, L"16. Cradle Song"},
    {117, L"17. Days of the Month"},
    {118, L"18. Deck the Halls"},
    {119, L"19. Did You Even See a lassie"},
    {120, L"20. Down By the Station"},
};

}  // namespace e2e
