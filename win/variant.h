// A VARIANT owned by a scope: cleared when the scope ends, whatever it holds.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <oleauto.h>

namespace win {

struct Variant {
    VARIANT v;

    Variant() { VariantInit(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v); }

    // Hands the value to whoever clears it next (an out-parameter); this one
    // is left empty.
    VARIANT release() {
        VARIANT out = v;
        VariantInit(&v);
        return out;
    }
};

}  // namespace win
