// A handle owned by one object and closed when it goes, by the function
// that closes its kind: CloseHandle for kernel objects, FindClose for a
// FindFirstFileW search.
#pragma once

#include <windows.h>

#include <utility>

namespace win {

template <BOOL(WINAPI* Close)(HANDLE)>
class HandleOwner {
public:
    HandleOwner() = default;
    // Takes over handle; null and INVALID_HANDLE_VALUE both stand for none.
    explicit HandleOwner(HANDLE handle) : handle_(handle) {}
    HandleOwner(HandleOwner&& other) noexcept : handle_(other.release()) {}
    HandleOwner& operator=(HandleOwner&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~HandleOwner() { reset(); }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

    // Gives the handle up without closing it.
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        if (*this) Close(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

using UniqueHandle = HandleOwner<CloseHandle>;
using UniqueFindHandle = HandleOwner<FindClose>;

}  // namespace win
