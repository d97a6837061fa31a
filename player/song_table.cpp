#include "player/song_table.h"

#include "platform/window.h"
#include "player/song_list.h"

// Written after L"", a narrow literal is the same text as a wide string.
#define MIVO_SONG_ROW(item, resource_id, caption) \
    {L"" #item, L"" caption, resource_id, L"" #resource_id ".swf"},
const std::array<SongRow, 20> SongTable = {{MIVO_SONG_LIST(MIVO_SONG_ROW)}};
#undef MIVO_SONG_ROW

HMENU CreateForm1Menu() {
    HMENU bar = platform::CreateMenuBar();
    HMENU py = platform::AppendSubmenu(bar, L"英文儿歌列表");
    for (const SongRow& song : SongTable) {
        platform::AppendCommand(py, song.resource_id, song.caption);
    }
    platform::AppendCommand(bar, kExitCommand, L"退出");
    return bar;
}
