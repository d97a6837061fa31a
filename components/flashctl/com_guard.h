// Runs the body of a COM method so that no C++ exception crosses the COM
// boundary: allocation failures become E_OUTOFMEMORY, anything else
// E_UNEXPECTED.
#pragma once

#include <windows.h>

#include <new>

namespace flashctl {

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

}  // namespace flashctl
