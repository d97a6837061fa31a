// The control's right-click menu. The same command ids are accepted as
// WM_COMMAND messages sent to the control's window.
#pragma once

#include <windows.h>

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
};

// The full menu when the Menu setting is true; otherwise only About.
HMENU buildContextMenu(const MovieSession& session);

// Carries out a command; returns false for an id that is not ours.
bool runMenuCommand(HWND owner, UINT command, MovieSession& session);

}  // namespace flashctl
