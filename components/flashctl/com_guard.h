// Guards for the COM methods: no C++ exception crosses the COM boundary, and
// no VARIANT outlives its scope uncleared.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <oleauto.h>

#include <new>

#include "win/variant.h"

namespace flashctl {

// Runs the body of a COM method: allocation failures become E_OUTOFMEMORY,
// anything else E_UNEXPECTED.
template <class F>
HRESULT guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

using win::Variant;

}  // namespace flashctl
