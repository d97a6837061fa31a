#include "movie_window.h"

#include <windowsx.h>
#include <wrl/client.h>

#include <algorithm>

#include "context_menu.h"
#include "module.h"
#include "movie_session.h"
#include "now_seconds.h"
#include "sound_output.h"

namespace flashctl {
namespace {

using comserver::moduleHandle;
// A reference to the control held for a scope, so that what runs inside may
// close it without deleting the window object under our feet.
using KeepAlive = Microsoft::WRL::ComPtr<IUnknown>;

constexpr wchar_t kClassName[] = L"MivoMovieControl";
constexpr UINT_PTR kFrameTimer = 1;
// While the stream sound drives the picture and the moment of its next frame
// is not known yet, the timer samples the sound's position twice a frame, so
// that a frame shows at most half a frame after its sound.
constexpr UINT kStreamTicksPerFrame = 2;
// A tick set for a frame's sound comes this much later, so that a position
// read a little behind still finds the frame due.
constexpr UINT kStreamTickMarginMs = 1;
// The running timer is kept while it falls within this of the moment wanted:
// setting it again costs a call to the system each time.
constexpr UINT kTimerSlackMs = 2;
// Frames advanced in one tick at most, drawn once: a stream that ran far
// ahead of a stalled window is caught up over several ticks.
constexpr uint32_t kMostFramesPerTick = 64;

bool registerClassOnce() {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(moduleHandle(), kClassName, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window at WM_NCCREATE
    wc.hInstance = moduleHandle();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
}

// The window region that shows only the part of pos inside clip.
void applyClip(HWND hwnd, const RECT& pos, const RECT& clip) {
    RECT visible;
    if (EqualRect(&pos, &clip) || !IntersectRect(&visible, &pos, &clip)) {
        SetWindowRgn(hwnd, nullptr, TRUE);
        return;
    }
    OffsetRect(&visible, -pos.left, -pos.top);
    if (HRGN region = CreateRectRgnIndirect(&visible)) {
        if (!SetWindowRgn(hwnd, region, TRUE))
            DeleteObject(region);  // owned by the window on success
    }
}

}  // namespace

void MovieWindow::unregisterClass() {
    UnregisterClassW(kClassName, moduleHandle());
}

bool MovieWindow::create(HWND parent, const RECT& pos, const RECT& clip) {
    if (hwnd_) return true;
    // The class's procedure is set here rather than in the class so that it is
    // the one of this copy of the DLL.
    if (!registerClassOnce()) return false;
    HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE,
                                pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top,
                                parent, nullptr, moduleHandle(), nullptr);
    if (!hwnd) return false;
    hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MovieWindow::windowProc));
    applyClip(hwnd, pos, clip);
    movieChanged();
    return true;
}

void MovieWindow::destroy() {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    timerRunning_ = false;
    KillTimer(hwnd, kFrameTimer);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
    surface_.release();
}

void MovieWindow::setRects(const RECT& pos, const RECT& clip) {
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    applyClip(hwnd_, pos, clip);
    surface_.invalidate();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void MovieWindow::movieChanged() {
    clock_.start(session_.frameRate(), nowSeconds());
    timerRunning_ = false;
    if (hwnd_) KillTimer(hwnd_, kFrameTimer);
    stateChanged();
}

void MovieWindow::stateChanged() {
    surface_.invalidate();
    if (!hwnd_) return;
    updateTimer();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void MovieWindow::updateTimer() {
    const bool wanted = session_.playback().running();
    if (wanted == timerRunning_) return;
    if (wanted) {
        // Frames are counted from the moment playing (re)starts.
        clock_.start(session_.frameRate(), nowSeconds());
        const UINT period = pollingPeriod();
        timerRunning_ = SetTimer(hwnd_, kFrameTimer, period, nullptr) != 0;
        timerPeriod_ = period;
    } else {
        KillTimer(hwnd_, kFrameTimer);
        timerRunning_ = false;
    }
}

LRESULT CALLBACK MovieWindow::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<MovieWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    try {
        return self->handle(message, wparam, lparam);
    } catch (...) {
        // Nothing may unwind into the system's message dispatch.
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT MovieWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            onPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_TIMER:
            if (wparam == kFrameTimer) onTimer();
            return 0;
        case WM_CONTEXTMENU:
            onContextMenu(lparam);
            return 0;
        case WM_MOUSEMOVE:
            onMouseMove(lparam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            onLeftButton(true, lparam);
            return 0;
        case WM_LBUTTONUP:
            onLeftButton(false, lparam);
            return 0;
        case WM_MOUSELEAVE:
            onMouseLeave();
            return 0;
        case WM_CAPTURECHANGED:
            onCaptureLost();
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            onKey(message == WM_KEYDOWN, wparam);
            return 0;
        case WM_CHAR:
            return 0;  // taken with its key (onKey)
        case WM_MOUSEWHEEL:
            onWheel(wparam);
            return 0;
        case WM_SETCURSOR:
            if (onSetCursor(lparam)) return TRUE;
            return DefWindowProcW(hwnd_, message, wparam, lparam);
        case WM_GETDLGCODE:
            // Tab, Enter and the arrows are the movie's, as the Flash Player has them.
            return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
        case WM_COMMAND:
            onCommand(LOWORD(wparam));
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wparam, lparam);
    }
}

void MovieWindow::onPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client;
    GetClientRect(hwnd_, &client);
    // Only what was invalidated is copied: a frame that changed a little
    // invalidated only that little. One copy of the bounds costs the window
    // system less than one per rectangle of the update region.
    MovieSession::ChangedPixels changed;
    if (!surface_.update(client.right, client.bottom, session_, changed) ||
        !surface_.show(dc, client, ps.rcPaint))
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    EndPaint(hwnd_, &ps);
}

void MovieWindow::showChanges() {
    surface_.invalidate();
    // The frame is drawn and copied to the window now, only the pixels it
    // changed, through a DC of the window's own: invalidating and painting
    // on WM_PAINT would cost the window system several round trips a frame
    // (Wine's server most of all). A hidden window draws when it is shown.
    RECT client;
    MovieSession::ChangedPixels changed;
    if (!IsWindowVisible(hwnd_) || !GetClientRect(hwnd_, &client) ||
        !surface_.update(client.right, client.bottom, session_, changed)) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    if (!changed.all && changed.parts.empty()) return;
    HDC dc = GetDC(hwnd_);
    if (!dc) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    bool shown = true;
    if (changed.all) {
        shown = surface_.show(dc, client, client);
    } else {
        for (const swf::PixelBounds& part : changed.parts)
            shown &= surface_.show(dc, client, RECT{part.left, part.top, part.right, part.bottom});
    }
    ReleaseDC(hwnd_, dc);
    if (!shown) InvalidateRect(hwnd_, nullptr, FALSE);
}

int MovieWindow::framesDue() {
    const double now = nowSeconds();
    if (const auto heard = sound_.heardPosition()) {
        if (const auto due = session_.streamFramesDue(*heard)) {
            // The clock starts over from here when the sound stops driving.
            clock_.start(session_.frameRate(), now);
            return int(std::min(*due, kMostFramesPerTick));
        }
    }
    return clock_.framesDue(now);
}

void MovieWindow::onTimer() {
    const int due = framesDue();
    const bool loop = session_.settings.loop;
    bool changed = false;
    for (int i = 0; i < due; ++i)
        changed |= session_.change([loop](Playback& p) { return p.tick(loop); });
    if (changed) {
        showChanges();
    } else if (!session_.playback().hasMovie()) {
        surface_.invalidate();
    }
    updateTimer();
    followStreamSound();
}

UINT MovieWindow::pollingPeriod() {
    return sound_.running() && session_.hasStreamSound()
               ? std::max(10u, clock_.timerMilliseconds() / kStreamTicksPerFrame)
               : clock_.timerMilliseconds();
}

void MovieWindow::followStreamSound() {
    if (!timerRunning_ || !sound_.running()) return;
    const auto heard = sound_.heardPosition();
    const auto next = heard ? session_.nextStreamFrameHeardAt() : std::nullopt;
    UINT period;
    if (next && *next > *heard) {
        const uint64_t wait =
            ((*next - *heard) * 1000 + kSoundRate - 1) / kSoundRate + kStreamTickMarginMs;
        period = UINT(std::clamp<uint64_t>(wait, USER_TIMER_MINIMUM, clock_.timerMilliseconds()));
    } else {
        period = pollingPeriod();
    }
    if (period + kTimerSlackMs >= timerPeriod_ && period <= timerPeriod_ + kTimerSlackMs) return;
    if (SetTimer(hwnd_, kFrameTimer, period, nullptr)) timerPeriod_ = period;
}

void MovieWindow::inputDone(bool changed) {
    if (changed) showChanges();
    // A script may have stopped or started the root, or dropped the movie.
    updateTimer();
}

void MovieWindow::onMouseMove(LPARAM lparam) {
    if (!leaveTracked_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        leaveTracked_ = TrackMouseEvent(&track) != FALSE;
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    inputDone(session_.pointerMoved(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), client.right,
                                    client.bottom));
}

void MovieWindow::onLeftButton(bool down, LPARAM lparam) {
    if (down == buttonDown_) return;
    buttonDown_ = down;
    onMouseMove(lparam);
    if (down) {
        SetCapture(hwnd_);
    } else if (GetCapture() == hwnd_) {
        releasing_ = true;
        ReleaseCapture();
        releasing_ = false;
    }
    inputDone(session_.mouseButton(down));
    if (down) takeFocus();  // last: the container may act on it
}

void MovieWindow::onMouseLeave() {
    leaveTracked_ = false;
    // While the button is down the window holds the pointer and still
    // follows it outside.
    if (!buttonDown_) inputDone(session_.pointerLeft());
}

void MovieWindow::onCaptureLost() {
    // Another window took the pointer (a menu, a dialog): the press ends
    // there, as a release outside.
    if (releasing_ || !buttonDown_) return;
    buttonDown_ = false;
    inputDone(session_.mouseButton(false));
    inputDone(session_.pointerLeft());
}

void MovieWindow::onKey(bool down, WPARAM virtualKey) {
    const UINT code = UINT(virtualKey) & 0xFF;
    wchar_t character = 0;
    if (down) {
        // TranslateMessage queued what the key types just before this
        // message was dispatched: it goes to the movie with the key.
        MSG typed;
        if (PeekMessageW(&typed, hwnd_, WM_CHAR, WM_CHAR, PM_REMOVE))
            character = wchar_t(typed.wParam);
        keyCharacters_[code] = character;
    } else {
        character = keyCharacters_[code];
        keyCharacters_[code] = 0;
    }
    inputDone(session_.key(down, code, character));
}

void MovieWindow::onWheel(WPARAM wparam) {
    // Lines as the system's setting has them for a notch (three by default);
    // a fine wheel's parts of a notch add up.
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    if (perNotch == WHEEL_PAGESCROLL) perNotch = 3;
    wheelRest_ += GET_WHEEL_DELTA_WPARAM(wparam);
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    if (notches != 0) inputDone(session_.wheel(notches * int(perNotch)));
}

bool MovieWindow::onSetCursor(LPARAM lparam) {
    if (LOWORD(lparam) != HTCLIENT) return false;
    switch (session_.cursor()) {
        case swf::Cursor::Hand:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            break;
        case swf::Cursor::None:
            SetCursor(nullptr);
            break;
        case swf::Cursor::Arrow:
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            break;
    }
    return true;
}

void MovieWindow::takeFocus() {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    // The container makes the control its active object: keys reach it
    // through TranslateAccelerator too.
    // The verb may close the control, and this window object with it: the
    // reference held here keeps both until the end of the function.
    const KeepAlive keep(&owner_);
    Microsoft::WRL::ComPtr<IOleObject> object;
    if (SUCCEEDED(owner_.QueryInterface(IID_PPV_ARGS(object.GetAddressOf())))) {
        RECT pos;
        GetWindowRect(hwnd_, &pos);
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&pos), 2);
        object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, nullptr, 0, GetParent(hwnd_), &pos);
    }
}

void MovieWindow::onContextMenu(LPARAM lparam) {
    const KeepAlive keep(&owner_);  // the container may close the control meanwhile
    showContextMenu(lparam);
}

void MovieWindow::showContextMenu(LPARAM lparam) {
    POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: the window's centre
        RECT r;
        GetClientRect(hwnd_, &r);
        at = {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
        ClientToScreen(hwnd_, &at);
    }
    // The movie's menu is the one at the point, and its scripts run now.
    avm1::ContextMenuOffer movieItems;
    if (session_.settings.menu) {
        POINT client = at;
        ScreenToClient(hwnd_, &client);
        RECT r;
        GetClientRect(hwnd_, &r);
        movieItems = session_.movieMenu(client.x, client.y, r.right - r.left, r.bottom - r.top);
        inputDone(true);
    }
    HMENU menu = buildContextMenu(session_, movieItems);
    if (!menu) return;
    HWND self = hwnd_;
    const UINT command = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                             at.x, at.y, 0, self, nullptr));
    DestroyMenu(menu);
    // The container may have closed the control while the menu was open.
    if (command && hwnd_ == self && runMenuCommand(hwnd_, command, session_)) stateChanged();
}

void MovieWindow::onCommand(UINT command) {
    const KeepAlive keep(&owner_);  // the container may close the control meanwhile
    HWND self = hwnd_;
    if (runMenuCommand(self, command, session_) && hwnd_ == self) stateChanged();
}

}  // namespace flashctl
