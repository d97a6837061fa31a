// Checks under Wine that the program's movie view undoes what it set up.
// "unregistered": the control's class is not registered yet, so making the
// view fails half-way with a PlatformError, and OLE must be left as it was
// found. "registered": a view is made and dropped, with the same result.
// Exits non-zero when a check failed.
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "platform/error.h"
#include "platform/movie_view.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

// True when no COM or OLE is initialised on this thread: initialising it
// afresh succeeds with S_OK rather than S_FALSE.
bool comIsClear() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(result)) CoUninitialize();
    return result == S_OK;
}

}  // namespace

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    const bool registered = argc > 1 && std::wcscmp(argv[1], L"registered") == 0;
    HWND parent = CreateWindowExW(0, L"STATIC", L"movie view test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  320, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    check(parent != nullptr, "a parent window is made");
    check(comIsClear(), "no OLE before the view");
    bool failed = false;
    try {
        platform::MovieView view(parent, {}, SIZE{320, 240});
        view.SetWidth(200);
    } catch (const platform::PlatformError& error) {
        failed = true;
        std::printf("     (%s)\n", error.what());
    }
    check(failed != registered, registered ? "the view is made and dropped"
                                           : "an unregistered control fails the view");
    check(comIsClear(), "OLE is left as it was found");
    DestroyWindow(parent);
    std::printf("%s: %d failed\n", failures ? "FAILED" : "PASSED", failures);
    return failures ? 1 : 0;
}
