// A steady clock in seconds, for the frame timer and the sound thread alike.
#pragma once

#include <windows.h>

namespace flashctl {

inline double nowSeconds() {
    static const double ticksPerSecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / ticksPerSecond;
}

}  // namespace flashctl
