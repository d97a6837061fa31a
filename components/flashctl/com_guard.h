// Guards for the COM methods: no C++ exception crosses the COM boundary, and
// no VARIANT outlives its scope uncleared.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <oleauto.h>

#include <new>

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

// A VARIANT cleared on scope exit.
struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v); }
};

}  // namespace flashctl
