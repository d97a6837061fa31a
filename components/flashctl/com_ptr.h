// A COM interface pointer released on scope exit.
#pragma once

#include <unknwn.h>

#include <utility>

namespace flashctl {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    // Keeps its own reference to p.
    void assign(T* p) {
        if (p) p->AddRef();
        reset();
        ptr_ = p;
    }
    void reset() {
        if (T* p = std::exchange(ptr_, nullptr)) p->Release();
    }
    // For out-parameters: the pointer is released first.
    T** put() {
        reset();
        return &ptr_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
};

}  // namespace flashctl
