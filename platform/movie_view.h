#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <variant>

namespace platform {

// One design setting of the movie view, under the name the control stores it.
struct DesignSetting {
    const wchar_t* name;
    std::variant<bool, int, const wchar_t*> value;
};

// The movie view: an instance of the Shockwave Flash ActiveX control
// ({D27CDB6E-AE6D-11CF-96B8-444553540000}) hosted as an in-place active child
// of a window. Creation fails with a PlatformError when the class is not
// registered or the control refuses its settings.
class MovieView {
public:
    // Creates the control in `parent`, initialised from `settings`, covering
    // the rectangle at the top-left corner with the given size in pixels.
    MovieView(HWND parent, std::span<const DesignSetting> settings, SIZE size);
    ~MovieView();
    MovieView(const MovieView&) = delete;
    MovieView& operator=(const MovieView&) = delete;

    // Resize the view; its top-left corner stays where it is.
    void SetWidth(int pixels);
    void SetHeight(int pixels);

    // Puts the control's Movie property: it loads `path` anew and plays it.
    void PutMovie(const std::wstring& path);

    // The container's state lives in the Windows implementation.
    struct Host;

private:
    void MoveTo(RECT rectangle);

    std::unique_ptr<Host> host_;
};

}  // namespace platform
