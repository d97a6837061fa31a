// The control's right-click menu. The same command ids are accepted as
// WM_COMMAND messages sent to the control's window.
#pragma once

#include <windows.h>

namespace avm1 {
struct ContextMenuOffer;
}

namespace flashctl {

class MovieSession;

enum MenuCommand : UINT {
    kCommandPlay = 0x4D01,
    kCommandLoop,
    kCommandRewind,
    kCommandForward,
    kCommandBack,
    kCommandQualityLow,
    kCommandQualityMedium,
    kCommandQualityHigh,
    kCommandAbout,
    // The movie's own items, by their place in what it offered.
    kCommandMovieItem = 0x4E00,
    kCommandMovieItemEnd = kCommandMovieItem + 0x100,
};

// The full menu when the Menu setting is true, with the movie's items on
// top and without the player's items the movie hides; otherwise only About.
HMENU buildContextMenu(const MovieSession& session, const avm1::ContextMenuOffer& movieItems);

// Carries out a command; returns false for an id that is not ours.
bool runMenuCommand(HWND owner, UINT command, MovieSession& session);

}  // namespace flashctl
