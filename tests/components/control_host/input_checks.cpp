#include "input_checks.h"

#include <ole2.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>

#include "checks.h"
#include "control_client.h"
#include "fixture_movie.h"
#include "test_container.h"

namespace host {
namespace {

using Microsoft::WRL::ComPtr;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// The 200 x 100 stage in a 400 x 300 window is drawn twice as large, from
// y = 50: the button covers x 0..199, y 50..249 of the window.
constexpr POINT kOnButton{100, 150};
constexpr POINT kOffButton{300, 150};

COLORREF shown(HWND hwnd, POINT at) {
    pumpMessages(150);
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, at.x, at.y);
    ReleaseDC(hwnd, dc);
    return c;
}

void mouse(HWND hwnd, UINT message, POINT at) {
    SendMessageW(hwnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
}

bool handShown(HWND hwnd) {
    SendMessageW(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == LoadCursorW(nullptr, IDC_HAND);
}

// Pixels in the rectangle that are not white.
int inked(HWND hwnd, RECT r) {
    pumpMessages(150);
    HDC dc = GetDC(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    ReleaseDC(hwnd, dc);
    return n;
}

void press(HWND hwnd, WPARAM key, wchar_t character) {
    // As TranslateMessage leaves them: the key, then what it types.
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(hwnd, WM_CHAR, character, 1);
    PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

void key(HWND hwnd, WPARAM key) {
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

// The button movie, playing, with nothing focused by the keyboard yet.
void checkKeyboardFocus(const Control& control, HWND child) {
    // The button's right edge, where its focus frame lies half outside.
    constexpr POINT kOnRightEdge{200, 150};
    check(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB,
          "the control asks a dialog for the Tab key");
    check(shown(child, kOnRightEdge) != kYellow, "before Tab, no focus frame");
    key(child, VK_TAB);
    check(shown(child, kOnRightEdge) == kYellow, "Tab focuses the button: the yellow frame");
    PostMessageW(child, WM_KEYDOWN, VK_RETURN, 1);
    check(shown(child, kOnButton) == kBlue, "Enter on the focused button holds it down");
    PostMessageW(child, WM_KEYUP, VK_RETURN, 0xC0000001);
    pumpMessages(150);
    check(control.number(L"IsPlaying") == 0,
          "letting Enter go releases it: its action stopped the movie");
}

// Pixels inked in the field's first three lines (the field covers x 0..199,
// y 50..149 of the window).
int inkedTopLines(HWND hwnd) {
    return inked(hwnd, RECT{3, 53, 197, 90});
}

void checkWheel(const Control& control, HWND child) {
    const std::wstring movie = tempPath(L"mivo-scroll.swf");
    writeFile(movie, scrollFieldMovie());
    check(SUCCEEDED(control.putText(L"Movie", movie)),
          "the scrolling field movie plays in the control");
    mouse(child, WM_MOUSEMOVE, POINT{100, 100});
    const int top = inkedTopLines(child);
    // One notch down (the pointer's place is the last move's).
    SendMessageW(child, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(100, 100));
    const int scrolled = inkedTopLines(child);
    SendMessageW(child, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(WHEEL_DELTA)), MAKELPARAM(100, 100));
    const int back = inkedTopLines(child);
    check(top > 0 && scrolled * 4 < top && back == top,
          "the wheel under the pointer scrolls the field down past its full lines, and back up");
    DeleteFileW(movie.c_str());
}

// The field movie: its field covers x 0..199, y 50..149 of the window.
void checkTyping(const Control& control, HWND child) {
    const std::wstring movie = tempPath(L"mivo-field.swf");
    writeFile(movie, fieldMovie());
    check(SUCCEEDED(control.putText(L"Movie", movie)), "the field movie plays in the control");
    // Inside the border (two pixels wide here); the caret starts just inside.
    const RECT inside{3, 53, 197, 147};
    check(inked(child, inside) == 0, "the input field starts empty");
    mouse(child, WM_MOUSEMOVE, POINT{100, 100});
    mouse(child, WM_LBUTTONDOWN, POINT{100, 100});
    mouse(child, WM_LBUTTONUP, POINT{100, 100});
    for (wchar_t c : {L'W', L'W', L'W'}) press(child, WPARAM(c), c);
    const int typed = inked(child, inside);
    press(child, VK_BACK, 8);
    press(child, VK_BACK, 8);
    press(child, VK_BACK, 8);
    const int erased = inked(child, inside);
    check(erased > 0 && erased * 2 < typed,
          "clicked, the field takes typing: three W drawn, then erased back to the caret");
    DeleteFileW(movie.c_str());
}

}  // namespace

void checkInput() {
    ComPtr<IOleObject> object;
    if (FAILED(CoCreateInstance(kControlClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                &object))) {
        check(false, "the control is created for the input checks");
        return;
    }
    TestContainer container(400, 300);
    object->SetClientSite(&container);
    const RECT area = container.client();
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container, 0, container.hwnd(), &area);
    HWND child = nullptr;
    ComPtr<IOleWindow> window;
    object->QueryInterface(IID_IOleWindow, &window);
    if (window) window->GetWindow(&child);
    ComPtr<IDispatch> dispatch;
    object->QueryInterface(IID_IDispatch, &dispatch);
    const Control control(dispatch.Get());
    const std::wstring movie = tempPath(L"mivo-button.swf");
    writeFile(movie, buttonMovie());
    check(child && SUCCEEDED(control.putText(L"Movie", movie)) &&
              control.number(L"TotalFrames") == 10,
          "the button movie plays in the control");

    check(shown(child, kOnButton) == kRed && !handShown(child), "the button shows its up state");
    mouse(child, WM_MOUSEMOVE, kOnButton);
    check(shown(child, kOnButton) == kGreen && handShown(child),
          "the pointer over the button shows its over state and the hand");
    mouse(child, WM_LBUTTONDOWN, kOnButton);
    check(shown(child, kOnButton) == kBlue && GetCapture() == child && GetFocus() == child,
          "pressed, the button shows its down state; the window keeps the pointer and the focus");
    mouse(child, WM_MOUSEMOVE, kOffButton);
    check(shown(child, kOnButton) == kGreen && !handShown(child),
          "dragged off while pressed, it shows its over state");
    mouse(child, WM_MOUSEMOVE, kOnButton);
    mouse(child, WM_LBUTTONUP, kOnButton);
    check(shown(child, kOnButton) == kGreen && GetCapture() != child,
          "released over it, it shows its over state and the pointer is let go");
    check(control.number(L"IsPlaying") == 0, "its release action stopped the movie");

    PostMessageW(child, WM_KEYDOWN, 'P', 1);
    PostMessageW(child, WM_KEYUP, 'P', 0xC0000001);
    pumpMessages(150);
    check(control.number(L"IsPlaying") != 0, "the key p ran the button's key action: playing");

    mouse(child, WM_LBUTTONDOWN, kOnButton);
    mouse(child, WM_MOUSEMOVE, POINT{-40, 150});
    mouse(child, WM_LBUTTONUP, POINT{-40, 150});
    check(shown(child, kOnButton) == kRed && control.number(L"IsPlaying") != 0,
          "released outside the control, the button is up again and its release did not run");
    mouse(child, WM_MOUSEMOVE, kOnButton);
    SendMessageW(child, WM_MOUSELEAVE, 0, 0);
    check(shown(child, kOnButton) == kRed, "the pointer leaving the control rolls off the button");

    checkKeyboardFocus(control, child);
    checkTyping(control, child);
    checkWheel(control, child);

    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    DeleteFileW(movie.c_str());
}

}  // namespace host
