// The control's child window: plays the movie on a timer, paints frames from
// a DIB section, passes the mouse and the keyboard on to the movie and
// offers the right-click menu. While a stream sound plays the picture
// follows the sound heard; otherwise the movie's frame rate.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include "frame_clock.h"
#include "frame_surface.h"

namespace flashctl {

class MovieSession;
class SoundOutput;

class MovieWindow {
public:
    // owner is the control: it is kept alive while a modal menu or message
    // box runs, since the container may release it meanwhile.
    MovieWindow(MovieSession& session, SoundOutput& sound, IUnknown& owner)
        : session_(session), sound_(sound), owner_(owner) {}
    MovieWindow(const MovieWindow&) = delete;
    MovieWindow& operator=(const MovieWindow&) = delete;
    ~MovieWindow() { destroy(); }

    // Creates the window as a visible child of parent at pos, clipped to clip.
    bool create(HWND parent, const RECT& pos, const RECT& clip);
    void destroy();
    HWND hwnd() const { return hwnd_; }

    void setRects(const RECT& pos, const RECT& clip);

    // The movie or a setting changed: restart the clock, draw anew.
    void movieChanged();
    // The playing state or a setting that affects the picture changed.
    void stateChanged();

    // Removes the window class; called when the DLL is unloaded.
    static void unregisterClass();

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void onPaint();
    void onTimer();
    // Draws the frame that just changed and copies what it changed to the
    // window.
    void showChanges();
    void onContextMenu(LPARAM lparam);
    void showContextMenu(LPARAM lparam);
    void onCommand(UINT command);
    void updateTimer();
    // While the stream sound drives the picture, the next tick is set for
    // the moment the next frame's sound is heard.
    void followStreamSound();
    // The timer's period while nothing tells when the next frame is due.
    UINT pollingPeriod();
    // Input: the left button is the movie's mouse button (the window keeps
    // the pointer while it is down, so that a release outside reaches the
    // movie); keys go to the movie while the window has the focus.
    void onMouseMove(LPARAM lparam);
    void onLeftButton(bool down, LPARAM lparam);
    void onMouseLeave();
    void onCaptureLost();
    void onKey(bool down, WPARAM virtualKey);
    void onWheel(WPARAM wparam);
    bool onSetCursor(LPARAM lparam);
    void takeFocus();
    // Draws again after input that may have changed the picture.
    void inputDone(bool changed);
    // Frames to advance now: as the stream sound heard asks, or by the clock.
    int framesDue();

    MovieSession& session_;
    SoundOutput& sound_;
    IUnknown& owner_;
    FrameSurface surface_;
    FrameClock clock_;
    HWND hwnd_ = nullptr;
    bool timerRunning_ = false;
    UINT timerPeriod_ = 0;          // milliseconds, while it runs
    bool leaveTracked_ = false;     // TrackMouseEvent asked for WM_MOUSELEAVE
    bool buttonDown_ = false;       // the left button went down in this window
    bool releasing_ = false;        // the window lets the capture go itself
    wchar_t keyCharacters_[256]{};  // what each key typed when it went down
    int wheelRest_ = 0;             // a part of a notch turned, kept for the next
};

}  // namespace flashctl
