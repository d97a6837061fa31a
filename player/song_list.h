// The twenty songs of the song-list menu `py`, in menu order: each item's
// name, its movie's resource id and its caption, shown exactly as written.
// The one list of them: the menu (song_table.cpp) and the song generator
// (songs/) both expand it, with MIVO_SONG(item, resource_id, caption)
// defined as each needs. Portable: no Windows in here.
#pragma once

#define MIVO_SONG_LIST(MIVO_SONG)                        \
    MIVO_SONG(a, 101, "1. A Ram Sam Sam")                \
    MIVO_SONG(b, 102, "2. A-Hunting We Will Go")         \
    MIVO_SONG(c, 103, "3. All the Pretty Little Horses") \
    MIVO_SONG(d, 104, "4. All Through the Night")        \
    MIVO_SONG(e, 105, "5. Angels Watching Over Me")      \
    MIVO_SONG(f, 106, "6. Are You Sleeping")             \
    MIVO_SONG(g, 107, "7. A-Tisket")                     \
    MIVO_SONG(h, 108, "8. Autumn Leaves Are A-Falling")  \
    MIVO_SONG(i, 109, "9. Autumn Lullaby")               \
    MIVO_SONG(j, 110, "10. Balloons")                    \
    MIVO_SONG(k, 111, "11. Beanbag,Beanbag")             \
    MIVO_SONG(l, 112, "12. Bingo")                       \
    MIVO_SONG(m, 113, "13. BirdieCradle")                \
    MIVO_SONG(n, 114, "14. Clap Your Hands")             \
    MIVO_SONG(o, 115, "15. Clemen time")                 \
    MIVO_SONG(p, 116, "16. Cradle Song")                 \
    MIVO_SONG(q, 117, "17. Days of the Month")           \
    MIVO_SONG(r, 118, "18. Deck the Halls")              \
    MIVO_SONG(s, 119, "19. Did You Even See a lassie")   \
    MIVO_SONG(t, 120, "20. Down By the Station")
