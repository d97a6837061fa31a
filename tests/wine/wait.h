#pragma once

#include <windows.h>

namespace e2e {

// Polls `done` until it returns true or `limit_ms` has passed; returns the
// last answer. The limit is only there so a broken program cannot hang the
// run: it is generous, and no check depends on how fast anything happened.
template <typename Predicate>
bool WaitUntil(Predicate done, DWORD limit_ms) {
    ULONGLONG end = GetTickCount64() + limit_ms;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= end) return done();
        Sleep(50);
    }
}

// Limits used throughout: a program start under Wine on a loaded machine can
// take many seconds; anything else a few.
constexpr DWORD kStartLimitMs = 90'000;
constexpr DWORD kEventLimitMs = 20'000;

}  // namespace e2e
