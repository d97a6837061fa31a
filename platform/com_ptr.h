#pragma once

#include <unknwn.h>

#include <memory>
#include <utility>

namespace platform {

// Owns one reference to a COM interface and releases it on scope exit.
// `&pointer` yields the slot for an out-parameter, dropping what was held.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != std::addressof(other)) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }

    // Takes over a reference the caller already holds.
    static ComPtr Adopt(Interface* pointer) {
        ComPtr owned;
        owned.pointer_ = pointer;
        return owned;
    }

    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    Interface** operator&() {
        Reset();
        return &pointer_;
    }

    void Reset() {
        if (pointer_ != nullptr) {
            std::exchange(pointer_, nullptr)->Release();
        }
    }

    // The same object's `Other` interface; the HRESULT of the query is
    // returned through `result`.
    template <class Other>
    ComPtr<Other> As(HRESULT& result) const {
        ComPtr<Other> other;
        result = pointer_->QueryInterface(__uuidof(Other), reinterpret_cast<void**>(&other));
        return other;
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace platform
