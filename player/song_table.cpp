#include "player/song_table.h"

#include "platform/window.h"

const std::array<SongRow, 20> SongTable = {{
    {L"a", L"1. A Ram Sam Sam", 101, L"101.swf"},
    {L"b", L"2. A-Hunting We Will Go", 102, L"102.swf"},
    {L"c", L"3. All the Pretty Little Horses", 103, L"103.swf"},
    {L"d", L"4. All Through the Night", 104, L"104.swf"},
    {L"e", L"5. Angels Watching Over Me", 105, L"105.swf"},
    {L"f", L"6. Are You Sleeping", 106, L"106.swf"},
    {L"g", L"7. A-Tisket", 107, L"107.swf"},
    {L"h", L"8. Autumn Leaves Are A-Falling", 108, L"108.swf"},
    {L"i", L"9. Autumn Lullaby", 109, L"109.swf"},
    {L"j", L"10. Balloons", 110, L"110.swf"},
    {L"k", L"11. Beanbag,Beanbag", 111, L"111.swf"},
    {L"l", L"12. Bingo", 112, L"112.swf"},
    {L"m", L"13. BirdieCradle", 113, L"113.swf"},
    {L"n", L"14. Clap Your Hands", 114, L"114.swf"},
    {L"o", L"15. Clemen time", 115, L"115.swf"},
    {L"p", L"16. Cradle Song", 116, L"116.swf"},
    {L"q", L"17. Days of the Month", 117, L"117.swf"},
    {L"r", L"18. Deck the Halls", 118, L"118.swf"},
    {L"s", L"19. Did You Even See a lassie", 119, L"119.swf"},
    {L"t", L"20. Down By the Station", 120, L"120.swf"},
}};

HMENU CreateForm1Menu() {
    HMENU bar = platform::CreateMenuBar();
    HMENU py = platform::AppendSubmenu(bar, L"英文儿歌列表");
    for (const SongRow& song : SongTable) {
        platform::AppendCommand(py, song.resource_id, song.caption);
    }
    platform::AppendCommand(bar, kExitCommand, L"退出");
    return bar;
}
